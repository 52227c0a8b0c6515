#pragma once

#include <QDate>
#include <functional>

namespace kesvar {

class Database;

// Synthetic but realistic trading data in bulk, for trying the reports on years of business and for
// the benchmarks: products with opening stock, partners, warehouses and bills of all eight types
// spread over a number of days. Rows are written directly in batches inside one transaction, the
// look-up indexes of the bills and their lines and the monthly sums built once at its end; the same
// seed gives the same data.
class DemoData
{
public:
    struct Settings
    {
        int products = 2000;
        int partners = 200;
        int warehouses = 10;
        int bills = 50000;
        int linesPerBill = 20;
        int days = 3650;
        quint32 seed = 1;
        QDate lastDay = QDate::currentDate(); // the newest bill's date
    };

    // Called now and then with the bills written so far; returning false cancels (nothing is kept).
    using Progress = std::function<bool(int billsDone, int billsTotal)>;

    explicit DemoData(Database &db) : m_db(db) {}

    // Adds the data to an initialised database. Codes and names already present are skipped, so a
    // second run adds more. Throws RuleError for settings out of range, DbError from the engine;
    // returns false when cancelled through `progress`.
    bool generate(const Settings &settings, const Progress &progress = {});

private:
    Database &m_db;
};

} // namespace kesvar
