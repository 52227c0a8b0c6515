#pragma once

#include "core/bills/Bill.h"

#include <QDate>

class QWidget;

namespace kesvar {
class Database;
}

namespace kesvar::gui {

// What the bill window asks before a save that core would accept but the user may not mean: a date
// more than a month ahead, and, under the option "提示", lines that take a warehouse below zero
// (listed with their stock before and after). False when the user answers No to either.
namespace BillSaveQuestions {
bool confirm(QWidget *parent, Database &db, const Bill &bill, const QDate &today = QDate::currentDate());
// Asked when core refused a sales delivery above the customer's credit limit and the operator may
// sell above it: true when the user answers Yes (the save is then repeated with the override).
bool confirmOverCredit(QWidget *parent, const QString &refusal);
}

} // namespace kesvar::gui
