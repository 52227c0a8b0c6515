#pragma once

#include "core/bills/BillActions.h"

#include <optional>

namespace kesvar {

class Database;

// A bill described by values only, as another system or the sample data hands it over: lines name
// a product and may leave out the price, the basis and the quantities.
struct LineRequest
{
    QString goodsCode;
    QString cjtype; // empty: the remembered basis, else "数量"
    double number = 0;
    double weight = 0;
    std::optional<double> price;
    QString memo;
};

struct BillRequest
{
    BillHeader header; // billCode empty for a new bill, else the bill to edit
    QList<LineRequest> lines;
    bool overCredit = false; // sell above the customer's credit limit (see CreditLimit)
};

// Enters a bill described by values: each line is completed from its product as the picker does
// (product fields, proposed price from the price memory when none is given, cost price); the bill
// then goes through a BillEditSession as the bill window's does, which numbers a new bill from its
// date, checks the header and refuses an edit of an approved bill. An edit replaces the stored
// header and lines.
class BillEntry
{
public:
    BillEntry(Database &db, int pricePlaces, int quantityPlaces)
        : m_db(db), m_pricePlaces(pricePlaces), m_quantityPlaces(quantityPlaces) {}

    SaveOutcome save(const BillRequest &request, const QDate &today = QDate::currentDate());

    static QString unknownProductMessage(const QString &goodsCode);

private:
    Database &m_db;
    int m_pricePlaces;
    int m_quantityPlaces;
};

} // namespace kesvar
