/*
 * Tests the Database helpers exec, scalar, hasRows, select and comboItems with bound values,
 * together with Transaction. Texts holding quotes, LIKE wildcards, a backslash or a statement
 * fragment are bound as parameters and must come back unchanged. A search is built from the
 * dialect's likeOperator and likeEscape, with containsPattern making a user's wildcards literal.
 * Other cases cover letter case in LIKE, trimming in comboItems, errors that leave the connection
 * usable, rollback on leaving a Transaction uncommitted, nested units, dates and booleans.
 */
#include "TestDatabase.h"

#include "core/data/DbError.h"
#include "core/data/Transaction.h"

#include <QDate>

using namespace kesvar;
using kesvar::test::DatabaseTest;

namespace {

// Texts that would break a statement built by concatenation, or match too much in a LIKE.
const QString kAwkwardTexts[] = {
    QStringLiteral("O'Brien 钢铁"), QStringLiteral("100%"), QStringLiteral("a_b"), QStringLiteral("back\\slash"),
    QStringLiteral("'; DROP TABLE T_Goods; --"),
};

} // namespace

TEST_F(DatabaseTest, AwkwardTextsRoundTripThroughEveryHelper)
{
    for (const QString &text : kAwkwardTexts) {
        // The table is emptied for each text, so the counts below see only this round's two rows.
        db().exec("DELETE FROM T_Other");
        db().exec("INSERT INTO T_Other (Name, Type) VALUES (?, 'cz')", {text});
        // The plain row is a decoy: a pattern that matched too much would return two items instead
        // of one.
        db().exec("INSERT INTO T_Other (Name, Type) VALUES ('plain', 'cz')");
        EXPECT_EQ(db().scalar("SELECT Name FROM T_Other WHERE Name = ?", {text}).toString(), text);
        EXPECT_TRUE(db().hasRows("SELECT 1 FROM T_Other WHERE Name = ?", {text}));
        const RowSet rows = db().select("SELECT Name FROM T_Other WHERE Name = ?", {text});
        ASSERT_EQ(rows.rowCount(), 1);
        // The column is asked for as "name" while the select says Name, so lookup by name must
        // ignore letter case.
        EXPECT_EQ(rows.value(0, "name").toString(), text);
        // A user's '%' or '_' matches itself only.
        const QString like = QStringLiteral("SELECT * FROM T_Other WHERE Name %1 ?%2")
                                 .arg(db().dialect().likeOperator(), db().dialect().likeEscape());
        // For "100%" the pattern must not match "plain", and for "a_b" the underscore must not
        // stand for any character.
        EXPECT_EQ(db().comboItems(like, {containsPattern(text)}), QStringList{text}) << text.toStdString();
    }
    // The table named in the statement-fragment text still exists, so that text was stored as
    // data.
    EXPECT_TRUE(db().hasRows(db().dialect().tableExistsQuery(), {QStringLiteral("T_Goods")}));
}

TEST_F(DatabaseTest, LikeSearchIgnoresLetterCase)
{
    db().exec("INSERT INTO T_Other (Name, Type) VALUES ('Q235B', 'cz')");
    const QString like = QStringLiteral("SELECT * FROM T_Other WHERE Name %1 ?%2")
                             .arg(db().dialect().likeOperator(), db().dialect().likeEscape());
    // The lower-case pattern "q235" matches the stored "Q235B", giving exactly one item.
    EXPECT_EQ(db().comboItems(like, {containsPattern(QStringLiteral("q235"))}).size(), 1);
}

TEST_F(DatabaseTest, ComboItemsTakeTheTrimmedSecondColumn)
{
    // An empty table yields an empty list rather than an error.
    EXPECT_TRUE(db().comboItems("SELECT * FROM T_DepotName").isEmpty());
    db().exec("INSERT INTO T_DepotName (DictName, DictType) VALUES ('  一号库 ', 'DepotName')");
    // The name is stored with spaces around it and comes back trimmed.
    EXPECT_EQ(db().comboItems("SELECT * FROM T_DepotName"), QStringList{QStringLiteral("一号库")});
}

TEST_F(DatabaseTest, EngineErrorsCarryTheEngineTextAndLeaveTheConnectionUsable)
{
    try {
        db().exec("SELECT * FROM T_NoSuchTable");
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.text().isEmpty());
    }
    // The table still answers after the failed statement, so the error did not leave the
    // connection unusable.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T_SoftInfo").toInt(), 1);
}

TEST_F(DatabaseTest, UncommittedTransactionLeavesNothing)
{
    {
        // The unit is left without commit, so the insert inside it must be undone.
        Transaction tx(db());
        db().exec("INSERT INTO T_DepotName (DictName, DictType) VALUES ('A', 'DepotName')");
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T_DepotName").toInt(), 0);

    try {
        Transaction tx(db());
        db().exec("INSERT INTO T_DepotName (DictName, DictType) VALUES ('B', 'DepotName')");
        // The failing insert throws before commit, so leaving the try block rolls back row B as
        // well.
        db().exec("INSERT INTO T_NoSuchTable VALUES (1)");
        tx.commit();
    } catch (const DbError &) {
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T_DepotName").toInt(), 0);
    // Once the failed unit is gone, no transaction remains open on the connection.
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(DatabaseTest, NestedTransactionRollsBackOnlyItsOwnWork)
{
    Transaction outer(db());
    db().exec("INSERT INTO T_DepotName (DictName, DictType) VALUES ('outer', 'DepotName')");
    {
        // The inner unit ends without commit, so only its own row is undone, and its failed
        // statement must not abort the outer work.
        Transaction inner(db());
        db().exec("INSERT INTO T_DepotName (DictName, DictType) VALUES ('inner', 'DepotName')");
        // A failed statement inside a nested unit must not spoil the outer one (PostgreSQL aborts
        // the whole transaction otherwise).
        EXPECT_THROW(db().exec("INSERT INTO T_NoSuchTable VALUES (1)"), DbError);
    }
    {
        // A nested unit that commits keeps its row once the outer unit commits.
        Transaction kept(db());
        db().exec("INSERT INTO T_DepotName (DictName, DictType) VALUES ('kept', 'DepotName')");
        kept.commit();
    }
    outer.commit();
    // The list holds the second column, ordered by ID, so it must read outer then kept, with inner
    // gone.
    EXPECT_EQ(db().comboItems("SELECT ID, DictName FROM T_DepotName ORDER BY ID"),
              (QStringList{QStringLiteral("outer"), QStringLiteral("kept")}));
}

TEST_F(DatabaseTest, DatesAreBoundAndComparedAsDates)
{
    db().exec("INSERT INTO T_Bill (BillCode, AddDate) VALUES (?, ?)", {QStringLiteral("X1"), QDate(2011, 3, 5)});
    db().exec("INSERT INTO T_Bill (BillCode, AddDate) VALUES (?, ?)", {QStringLiteral("X2"), QDate(2011, 12, 1)});
    // Both bounds are the same day, so only X1 falls inside and X2 in December stays out.
    const RowSet rows = db().select("SELECT BillCode, AddDate FROM T_Bill WHERE AddDate >= ? AND AddDate <= ?",
                                    {QDate(2011, 3, 5), QDate(2011, 3, 5)});
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.value(0, 1).toDate(), QDate(2011, 3, 5));
}

TEST_F(DatabaseTest, BooleansReadAsBooleansOnEveryEngine)
{
    const RowSet rows = db().select("SELECT Name, S_Cust FROM Dict_Bill WHERE Name = ?", {QStringLiteral("仓库盘点")});
    ASSERT_EQ(rows.rowCount(), 1);
    // The flag reads back typed as Bool, not as a number or text, whichever engine stores it.
    EXPECT_EQ(rows.value(0, 1).typeId(), QMetaType::Bool);
    EXPECT_FALSE(rows.value(0, 1).toBool());
}
