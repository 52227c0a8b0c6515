#pragma once

#include <QString>
#include <QStringList>

namespace kesvar {

class Database;

// How bills and payments move a partner's balance (positive: the partner owes us). A sales
// delivery and a purchase return raise it, a sales return and a purchase receipt lower it; money
// received (收款) lowers it, money paid (付款) raises it. Other bill types leave it alone.
namespace AccountEntries {

extern const QString Receipt; // "收款"
extern const QString Paid;    // "付款"

// +1, -1 or 0 for a bill type or a payment kind.
int effectOfBillType(const QString &billType);
int effectOfPaymentKind(const QString &kind);

// The bill types that raise (debit) and lower (credit) a balance, for binding into statements.
QStringList debitBillTypes();
QStringList creditBillTypes();

// The program's decimal places for money, by which account figures are rounded.
int moneyPlaces(const Database &db);

} // namespace AccountEntries
} // namespace kesvar
