#include "TestDatabase.h"

#include "core/data/DbError.h"
#include "core/data/TextLimits.h"
#include "core/data/Transaction.h"
#include "core/masterdata/ValidationError.h"

#include <QtGlobal>

using namespace kesvar;

namespace {

class TransactionFaults : public test::DatabaseTest
{
protected:
    // What the driver prints while `work` runs.
    static QStringList warningsDuring(const std::function<void()> &work)
    {
        static QStringList *captured = nullptr;
        QStringList warnings;
        captured = &warnings;
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type != QtDebugMsg && captured)
                captured->append(text);
        });
        work();
        qInstallMessageHandler(previous);
        captured = nullptr;
        return warnings;
    }

    int count(const QString &type)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM T_Other WHERE Type = ?"), {type}).toInt();
    }

    void insertBill(const QString &code)
    {
        db().exec(QStringLiteral("INSERT INTO T_Bill (BillCode, BillType) VALUES (?, '采购入库')"), {code});
    }
};

} // namespace

// PostgreSQL refuses everything after a failed statement until the rollback, the driver's clean-up
// of that statement included. The failure reaches the caller once; the rollback ends it without a
// warning, and the connection and an outer unit of work go on.
TEST_F(TransactionFaults, AFailedStatementIsUndoneWithoutWarningsAndTheOuterWorkGoesOn)
{
    insertBill(QStringLiteral("CR-1"));
    const QStringList warnings = warningsDuring([&] {
        EXPECT_THROW({
            Transaction tx(db());
            insertBill(QStringLiteral("CR-2"));
            insertBill(QStringLiteral("CR-1"));
            tx.commit();
        }, DbError);
        Transaction outer(db());
        insertBill(QStringLiteral("CR-3"));
        {
            Transaction inner(db());
            EXPECT_THROW(insertBill(QStringLiteral("CR-1")), DbError);
            inner.rollback();
        }
        insertBill(QStringLiteral("CR-4"));
        outer.commit();
    });
    EXPECT_EQ(warnings, QStringList());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM T_Bill")).toInt(), 3) << "CR-1, CR-3 and CR-4";
}

// A unit the engine gave up on because of another connection runs again from the start; any
// other failure, and any failure inside an open unit, reaches the caller at once.
TEST_F(TransactionFaults, RunRepeatsOnlyWhatTheEngineAsksToRepeat)
{
    const DbError clash = db().dialect().isSqlite()
        ? DbError(QStringLiteral("database is locked Unable to fetch row"), QStringLiteral("5"))
        : DbError(QStringLiteral("ERROR: could not serialize access"), QStringLiteral("40001"));
    int attempts = 0;
    Transaction::run(db(), [&] {
        ++attempts;
        db().exec(QStringLiteral("INSERT INTO T_Other (Name, Type) VALUES (?, 'retry')"), {attempts});
        if (attempts < 3)
            throw clash;
    });
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(count(QStringLiteral("retry")), 1) << "the abandoned attempts are rolled back";

    struct Case { const char *what; DbError error; bool nested; };
    const Case cases[] = {
        {"an error of the statement itself", DbError(QStringLiteral("syntax error"), QStringLiteral("1")), false},
        {"a clash inside an open unit of work", clash, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        attempts = 0;
        auto failing = [&] { ++attempts; throw c.error; };
        if (c.nested) {
            Transaction outer(db());
            EXPECT_THROW(Transaction::run(db(), failing), DbError);
        } else {
            EXPECT_THROW(Transaction::run(db(), failing), DbError);
        }
        EXPECT_EQ(attempts, 1);
    }
}

// Lengths as PostgreSQL counts them (characters, one for a character outside the basic plane) and
// as the schema describes them; a product's unit is held to the narrower bill-line column it is
// copied into.
TEST(TextLimits, RefuseTheFirstTextLongerThanItsColumnWithTheBoxLabel)
{
    EXPECT_EQ(TextLimits::charCount(QStringLiteral("钢🔩𠀋a")), 4);
    EXPECT_EQ(TextLimits::cut(QStringLiteral("钢🔩𠀋a"), 3), QStringLiteral("钢🔩𠀋"));
    EXPECT_EQ(TextLimits::maxChars(QStringLiteral("T_Goods"), QStringLiteral("goodsname")), 50);
    EXPECT_EQ(TextLimits::maxChars(QStringLiteral("T_Goods"), QStringLiteral("Units")), 20);
    EXPECT_EQ(TextLimits::maxChars(QStringLiteral("T_Goods"), QStringLiteral("memo")), 0);

    QString rare;
    for (int i = 0; i < 50; ++i)
        rare += QStringLiteral("𠀋");
    const QStringList columns{QStringLiteral("GoodsCode"), QStringLiteral("Dprice"), QStringLiteral("GoodsName")};
    EXPECT_NO_THROW(TextLimits::require(QStringLiteral("T_Goods"), columns, {rare, 3.5, rare}));
    try {
        TextLimits::require(QStringLiteral("T_Goods"), columns, {QStringLiteral("A1"), 3.5, rare + QStringLiteral("a")});
        FAIL() << "51 characters accepted";
    } catch (const ValidationError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("名称不能超过50个字符!"));
        EXPECT_EQ(e.column(), QStringLiteral("GoodsName"));
    }
}
