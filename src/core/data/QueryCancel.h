#pragma once

#include "core/data/DbError.h"

#include <QList>
#include <QMutex>
#include <atomic>

namespace kesvar {

class Database;

// Stops a long read the user no longer waits for. The connections doing the work are attached to
// one QueryCancel (a report's worker and the parallel parts it opens); cancel(), from any thread,
// interrupts the statements they are running and makes every later statement on them refuse with
// QueryCancelled, so the work ends at once instead of running on in the background.
class QueryCancel
{
public:
    void cancel();
    bool isCancelled() const { return m_cancelled.load(std::memory_order_acquire); }

private:
    friend class Database;
    void attach(Database *db);
    void detach(Database *db);

    std::atomic_bool m_cancelled{false};
    QMutex m_mutex; // guards m_attached against connections closing while cancel() interrupts them
    QList<Database *> m_attached;
};

// A statement refused or interrupted because its work was cancelled.
class QueryCancelled : public DbError
{
public:
    QueryCancelled() : DbError(QStringLiteral("查询已取消")) {}
};

} // namespace kesvar
