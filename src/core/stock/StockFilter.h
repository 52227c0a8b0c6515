#pragma once

#include <QDate>
#include <QString>

namespace kesvar {

// The conditions of the stock windows as the user typed them; an empty text takes no part. Every
// value is bound into the statements, so any character (quotes included) is searched for as typed.
struct StockFilter
{
    QDate date; // as-of date (stock query, stock by warehouse): movements up to and including it
    QDate from; // period (ledger, summary): from `from` to `to`, both included
    QDate to;
    QString warehouse; // exact warehouse name
    QString name;      // product name contains
    QString material;  // exact
    QString origin;    // exact
    QString grade;     // exact in the stock query, leading text in the ledger, summary and by warehouse
    QString location;  // exact storage location
    QString quickCode; // quick code contains (stock query under the moving average)
    QString code;      // product code starts with (ledger, summary, by warehouse)
};

} // namespace kesvar
