/*
 * Tests when a connection announces data changes. A change noted outside a transaction is
 * announced at once. Inside transactions it is held until the outermost commit: a rolled-back
 * inner transaction drops only its own changes, and a transaction destroyed without a commit drops
 * everything it noted.
 */
#include "TestDatabase.h"

#include "core/data/ChangeNotices.h"
#include "core/data/Transaction.h"

#include <QList>
#include <QStringList>

using namespace kesvar;
using kesvar::test::DatabaseTest;

namespace {

// The keys announced on a connection, in order.
class Announced
{
public:
    // Records every key the connection's notices emit. The notices object is the connection's
    // context, so the connection ends when they are destroyed.
    explicit Announced(Database &db)
    {
        QObject::connect(&db.notices(), &ChangeNotices::changed, &db.notices(),
                         [this](DataKind, const QString &key) { m_keys << key; });
    }
    QStringList keys() const { return m_keys; }

private:
    QStringList m_keys;
};

} // namespace

TEST_F(DatabaseTest, ChangesAreAnnouncedOnlyWhenTheirWorkIsCommitted)
{
    Announced announced(db());

    db().noteChange(DataKind::Product, QStringLiteral("outside"));
    EXPECT_EQ(announced.keys(), QStringList{"outside"}) << "outside a transaction: at once";

    {
        Transaction outer(db());
        db().noteChange(DataKind::Bill, QStringLiteral("kept"));
        {
            Transaction inner(db());
            db().noteChange(DataKind::Bill, QStringLiteral("undone"));
            // Rolling back the inner transaction drops "undone", but the outer one goes on and
            // still holds "kept".
            inner.rollback();
        }
        {
            Transaction inner(db());
            db().noteChange(DataKind::Bill, QStringLiteral("released"));
            inner.commit();
        }
        // Only "outside" has been announced so far; "released" waits for the outer commit.
        EXPECT_EQ(announced.keys().size(), 1) << "nothing before the outermost commit";
        outer.commit();
    }
    EXPECT_EQ(announced.keys(), (QStringList{"outside", "kept", "released"}));

    {
        // Leaving the scope without a commit rolls the transaction back, so "lost" is dropped. A
        // later commit does not announce it either.
        Transaction abandoned(db());
        db().noteChange(DataKind::Bill, QStringLiteral("lost"));
    }
    {
        Transaction next(db());
        next.commit();
    }
    EXPECT_EQ(announced.keys().size(), 3) << "a rolled-back transaction announces nothing, later either";
}
