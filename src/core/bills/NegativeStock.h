#pragma once

#include "core/bills/Bill.h"

#include <QList>
#include <QString>

namespace kesvar {

class Database;

// A bill line that takes its warehouse below zero, with the warehouse's stock of the product
// before the line (after the bill's earlier lines of the same product) and after it.
struct StockShortfall
{
    int line = 0; // 1-based, as the grid numbers lines
    QString goodsCode;
    QString goodsName;
    QString depotName;
    double numberBefore = 0;
    double numberAfter = 0;
    double weightBefore = 0;
    double weightAfter = 0;
};

// Which lines of a bill would take a warehouse below zero, in count or in weight. Only bills that
// take stock out of a warehouse are looked at (issues and transfers); receipts and stock-takes never
// appear. The stock is that of every stored line and the opening stock, the bill's own stored lines
// left out (an edit replaces them).
class NegativeStock
{
public:
    explicit NegativeStock(const Database &db) : m_db(db) {}

    QList<StockShortfall> shortfalls(const Bill &bill) const;

    // "库存不足：" followed by one line per shortfall, as the window shows it and the command line
    // writes it on standard error.
    static QString describe(const QList<StockShortfall> &shortfalls);
    // The window's question under the option "提示".
    static QString question(const QList<StockShortfall> &shortfalls);
    // The refusal under the option "禁止".
    static QString refusal(const QList<StockShortfall> &shortfalls);

private:
    const Database &m_db;
};

} // namespace kesvar
