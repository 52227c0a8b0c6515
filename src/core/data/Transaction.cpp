#include "core/data/Transaction.h"

#include "core/data/Database.h"
#include "core/data/DbError.h"

#include <QRandomGenerator>
#include <QThread>
#include <utility>

namespace kesvar {

Transaction::Transaction(Database &db)
    : m_db(db)
    , m_level(db.m_transactionDepth)
    , m_changesBefore(db.m_pendingChanges.size())
{
    m_db.exec(m_level == 0 ? m_db.dialect().beginTransaction() : SqlDialect::savepoint(m_level));
    ++m_db.m_transactionDepth;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        rollback();
    } catch (...) {
        // The connection is already broken; the engine discards the open transaction itself.
    }
}

void Transaction::commit()
{
    if (!m_open)
        return;
    m_open = false;
    --m_db.m_transactionDepth;
    if (m_level > 0) {
        m_db.exec(SqlDialect::releaseSavepoint(m_level));
        return;
    }
    try {
        m_db.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        // A refused commit leaves the transaction open on some engines; end it so the connection
        // stays usable, then report the failure.
        m_db.m_pendingChanges.clear();
        try { m_db.exec(QStringLiteral("ROLLBACK")); } catch (...) {}
        m_db.releaseFailedStatements();
        throw;
    }
    // Announced after the commit, so a window that refreshes on the notice reads the new rows.
    const auto committed = std::exchange(m_db.m_pendingChanges, {});
    for (const auto &[kind, key] : committed)
        emit m_db.m_notices.changed(kind, key);
}

void Transaction::run(Database &db, const std::function<void()> &work)
{
    // Enough for a handful of workstations saving at the same moment; each pause is longer.
    constexpr int kAttempts = 8;
    for (int attempt = 1;; ++attempt) {
        const bool outermost = !db.inTransaction();
        try {
            Transaction tx(db);
            work();
            tx.commit();
            return;
        } catch (const DbError &e) {
            if (!outermost || attempt >= kAttempts || !db.dialect().asksToRetry(e))
                throw;
        }
        QThread::msleep(QRandomGenerator::global()->bounded(10, 60) * attempt);
    }
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    --m_db.m_transactionDepth;
    m_db.m_pendingChanges.resize(m_changesBefore);
    if (m_level == 0) {
        m_db.exec(QStringLiteral("ROLLBACK"));
    } else {
        m_db.exec(SqlDialect::rollbackToSavepoint(m_level));
        m_db.exec(SqlDialect::releaseSavepoint(m_level));
    }
    m_db.releaseFailedStatements();
}

} // namespace kesvar
