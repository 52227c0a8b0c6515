#include "core/data/QueryCancel.h"

#include "core/data/Database.h"

namespace kesvar {

void QueryCancel::cancel()
{
    // set first: a statement starting meanwhile refuses rather than escaping the interrupt
    m_cancelled.store(true, std::memory_order_release);
    QMutexLocker lock(&m_mutex);
    for (Database *db : std::as_const(m_attached))
        db->interrupt();
}

void QueryCancel::attach(Database *db)
{
    QMutexLocker lock(&m_mutex);
    if (!m_attached.contains(db))
        m_attached.append(db);
}

void QueryCancel::detach(Database *db)
{
    QMutexLocker lock(&m_mutex);
    m_attached.removeAll(db);
}

} // namespace kesvar
