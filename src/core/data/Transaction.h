#pragma once

#include <QtGlobal>
#include <functional>

namespace kesvar {

class Database;

// A unit of work. The outermost one begins a transaction, nested ones a savepoint, so a failure
// inside can be undone without losing the outer work. Anything not committed is rolled back when
// the object goes out of scope, also when an exception passes through.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();

    // Runs `work` as one unit of work and commits it. When that unit is the outermost one and the
    // engine gave up on it because of another connection (SQLite still busy when its wait ran out,
    // a PostgreSQL serialization failure or deadlock), it is rolled back and run again after a
    // short random pause, a few times, so such a clash never reaches the user. `work` must therefore
    // start from its inputs, not from what an abandoned attempt left in memory. Inside an open unit
    // it runs once: the outermost one decides.
    static void run(Database &db, const std::function<void()> &work);

private:
    Database &m_db;
    int m_level;
    qsizetype m_changesBefore; // changes noted before this unit began stay when it rolls back
    bool m_open = true;
};

} // namespace kesvar
