#pragma once

#include "core/data/ColumnSet.h"
#include "core/data/RowSet.h"
#include "core/stock/StockValuation.h"

#include <QDate>
#include <QString>


namespace kesvar {

class Database;

// What the dashboard is asked for: the day it looks from (its month is "this month") and one
// warehouse, or all of them when empty.
struct DashboardFilter
{
    QDate date;
    QString warehouse;

    // This month up to the date, and the same days of the month before (the 31st of a month
    // compares with the last day of a shorter one).
    QDate monthStart() const { return QDate(date.year(), date.month(), 1); }
    QDate previousFrom() const { return monthStart().addMonths(-1); }
    QDate previousTo() const { return date.addMonths(-1); }

    bool operator==(const DashboardFilter &other) const = default;
};

// Everything the dashboard shows, read at once.
struct DashboardSnapshot
{
    DashboardFilter filter;
    RowSet cards;
    RowSet monthlyBusiness;
    RowSet monthlyMargin;
    RowSet warehouseStock;
    RowSet topProducts;
};

// The dashboard's figures, each card group and each chart one call returning a row set, read
// through the same paths and formulas as the report it summarises, so that a card always equals
// its report: the stock cards the stock query's totals, the sales cards the sales ranking's totals
// (sales net of returns, positive), the limit cards the stock alarm's rows.
//
// Card rows have the columns `key`, `caption`, `value`, `previous` (the same figure for the same
// days of last month, empty where a card has no comparison).
class DashboardFigures
{
public:
    DashboardFigures(Database &db, CostMethod method) : m_db(db), m_method(method) {}

    // stock_value "库存金额" and stock_weight "库存重量" as of the date, valued by the costing
    // method (the stock query's depotmoney and depotweight summed).
    RowSet stockCards(const DashboardFilter &filter) const;

    // This month up to the date: sales_amount "本月销售额", sales_weight "本月销售重量" and
    // gross_margin "本月毛利" (sales at their price minus the same lines at their cost price).
    RowSet salesCards(const DashboardFilter &filter) const;

    // receivable "应收账款" and payable "应付账款" as of the date, over every partner whatever the
    // warehouse: the positive balances of the partner balances summed, and the negative ones as a
    // positive figure.
    RowSet accountCards(const DashboardFilter &filter) const;

    // below_lower "低于下限" and above_upper "高于上限": products of the stock alarm whose stock is at
    // or below a lower limit, at or above an upper limit. A limit left empty or 0 is no limit here.
    RowSet limitCards(const DashboardFilter &filter) const;

    // Every card, in the order the dashboard shows them (what `report dashboard` prints), read as
    // load() reads them, without the charts.
    RowSet cards(const DashboardFilter &filter) const;

    // The twelve months ending with the date's month, oldest first: month ("yyyy-MM"),
    // sales_amount, sales_weight, purchase_amount, purchase_weight (purchases net of returns, as the
    // purchase summary's totals; sales as the ranking's).
    RowSet monthlyBusiness(const DashboardFilter &filter) const;

    // The same twelve months: month, sales_amount, cost, margin.
    RowSet monthlyMargin(const DashboardFilter &filter) const;

    // Stock at cost per warehouse as of the date, in warehouse list order: warehouse, value, weight
    // (the stock by warehouse's column sums). Warehouses without stock movements are left out.
    RowSet warehouseStock(const DashboardFilter &filter) const;

    // The ten products sold most by weight this month up to the date (the sales ranking's rows):
    // GoodsCode, GoodsName, S_Weight, S_Price. Products that sold nothing are left out.
    RowSet topProducts(const DashboardFilter &filter, int count = 10) const;

    // Every card and chart of the dashboard (what the window shows and the page prints). The stock
    // (in slices of the products), the year's business lines and the partners' balances are read
    // at the same time, each on a connection of its own, and each once: the stock of the date
    // serves the stock cards, the warehouses' chart and, when no line is dated after the date,
    // the limit cards; the year's lines per day serve the sales cards and the monthly charts.
    DashboardSnapshot load(const DashboardFilter &filter) const;

    static QStringList cardColumns();

    // What a card's figures are, for the places they are shown with: the weights quantities, the
    // limit cards whole counts (None), every other card money.
    static DecimalClass cardDecimals(const QString &key);

private:
    Database &m_db;
    CostMethod m_method;
};

} // namespace kesvar
