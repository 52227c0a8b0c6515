#pragma once

#include "../bills/BillFixture.h"

#include "core/accounts/PaymentActions.h"
#include "core/data/RowSet.h"

namespace kesvar::test {

// Bills of every kind for one customer and one supplier, saved as the bill window saves them.
class AccountTest : public BillTest
{
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        db().exec("UPDATE T_Custom SET kh = TRUE WHERE CustName = ?", {QStringLiteral("宏达建筑")});
        db().exec("UPDATE T_Custom SET gys = TRUE WHERE CustName = ?", {QStringLiteral("华东钢贸")});
    }

    // A bill of one line worth `amount` (quantity 1 at that price).
    QString bill(const QString &type, const QString &partner, const QDate &date, double amount)
    {
        Bill b;
        b.header = header(type, partner, date);
        b.lines = {line(QStringLiteral("YG-20"), QStringLiteral("数量"), 1, 0, amount)};
        return saveNew(b).bill.header.billCode;
    }

    QString payment(const QString &kind, const QString &partner, const QDate &date, double money)
    {
        Payment p;
        p.kind = kind;
        p.custName = partner;
        p.addDate = date;
        p.money = money;
        p.maker = QStringLiteral("Admin");
        return PaymentActions(db()).save(p, true).payCode;
    }

    // The row of `partner` in a row set with a CustName column, -1 when absent.
    static int rowOf(const RowSet &rows, const QString &partner)
    {
        const int column = rows.columnIndex(QStringLiteral("CustName"));
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.value(r, column).toString() == partner)
                return r;
        return -1;
    }
};

} // namespace kesvar::test
