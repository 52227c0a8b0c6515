/*
 * Seeds a test database with two products, two warehouses and a set of partners, and gives tests
 * builders for products, headers and lines plus a save that numbers a new bill the way Add does.
 * LW-18 has a ratio of 0.5 and YG-20 a ratio of 0, and the count and weight tests depend on these
 * values. Warehouses and partners are stored because a save refuses names that are not. Derived
 * fixtures call BillTest::SetUp first and return when the test was skipped.
 */
#pragma once

#include "TestDatabase.h"

#include "core/bills/Bill.h"
#include "core/bills/BillActions.h"
#include "core/bills/BillNumbering.h"
#include "core/bills/BillProduct.h"
#include "core/bills/BillTypes.h"
#include "core/data/Database.h"

#include <optional>

namespace kesvar::test {

// A seeded database with a few products and helpers to save bills the way the bill window does.
class BillTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        addProduct("LW-18", "螺纹钢", 0.5, 50, 4000);
        addProduct("YG-20", "圆钢", 0, 30, 3800);
        // A save refuses a warehouse or partner that is not stored.
        for (const char *warehouse : {"一号库", "二号库"})
            db().exec("INSERT INTO T_DepotName (DictName, DictType) VALUES (?, 'DepotName')", {QString::fromUtf8(warehouse)});
        for (const char *partner : {"华东钢贸", "新单位", "另一家", "华北建工", "华东建工集团有限公司", "客户", "别的单位",
                                    "宏达建筑"})
            addPartner(QString::fromUtf8(partner));
        // Ten more partners, named 单位0 to 单位9.
        for (int i = 0; i < 10; ++i)
            addPartner(QStringLiteral("单位%1").arg(i));
    }

    void addPartner(const QString &name)
    {
        // The name is stored both as the partner's code and as its name.
        db().exec("INSERT INTO T_Custom (CustCode, CustName, flag) VALUES (?, ?, FALSE)", {name, name});
    }

    void addProduct(const QString &code, const QString &name, std::optional<double> hxl, double gprice, double dprice)
    {
        // A missing ratio is stored as a typed null double, not as 0; YG-20 passes 0 and is stored
        // with 0.
        db().exec("INSERT INTO T_Goods (GoodsCode, GoodsName, GoodsUnit, Units, goodscz, goodscd, hxl, Gprice, Dprice,"
                  " flag) VALUES (?, ?, 'Φ18', '根', 'HRB400', '沙钢', ?, ?, ?, FALSE)",
                  {code, name, hxl ? QVariant(*hxl) : QVariant(QMetaType(QMetaType::Double)), gprice, dprice});
    }

    // The result of find is dereferenced, so the code must belong to a seeded product.
    BillProduct product(const QString &code) { return *BillProducts::find(db(), code); }

    static BillHeader header(const QString &type, const QString &partner = QStringLiteral("华东钢贸"),
                             const QDate &date = QDate(2026, 3, 5))
    {
        BillHeader h;
        h.billType = type;
        // The direction comes from the bill type, so the type must be one BillTypes knows.
        h.inOrOut = BillTypes::find(type)->direction;
        h.addDate = date;
        h.custName = partner;
        h.depotName = QStringLiteral("一号库");
        h.maker = QStringLiteral("Admin");
        return h;
    }

    BillLine line(const QString &code, const QString &cjtype, double number, double weight, double price)
    {
        BillLine l = BillLine::forProduct(product(code));
        // Stored values are set first, then the price through setPrice, and the cost price is set
        // equal to it.
        l.setStoredValues(cjtype, number, weight, price, 0);
        l.setPrice(price);
        l.cbprice = price;
        return l;
    }

    // Saves a new bill numbered as Add would number it.
    SaveOutcome saveNew(Bill bill, int pricePlaces = 2, int quantityPlaces = 3)
    {
        // The prefix comes from the type's settings and the code from NewBillCode for the bill's
        // own date, so two saves on one date get consecutive numbers.
        const QString prefix = BillTypes::settings(db(), bill.header.billType).prefix;
        bill.header.billCode = BillNumbering::NewBillCode(db(), prefix, bill.header.addDate);
        return BillActions(db(), pricePlaces, quantityPlaces).save(bill, true);
    }
};

} // namespace kesvar::test
