#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kesvar {

// A payment (T_Payment): money received from a partner (收款) or paid to one (付款).
struct Payment
{
    QString payCode;
    QString kind; // AccountEntries::Receipt or AccountEntries::Paid
    QDate addDate;
    QString custName;
    double money = 0; // always positive; the kind gives the direction
    QString method;   // from the dictionary "收款方式"
    QString memo;
    QString maker;
    bool approved = false; // written only by approve and unapprove
    QDateTime addTime;     // when it was first saved
};

} // namespace kesvar
