/*
 * Splits a job into parts run at once, part 0 on the caller's connection and each other part in
 * its own thread with its own connection. Every part shares the caller's QueryCancel, and failures
 * are kept per part and rethrown only after every thread has ended, lowest part first.
 */
#include "core/data/ParallelWork.h"

#include "core/data/Database.h"

#include <QThread>

#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace kesvar::ParallelWork {

int usefulParts()
{
    // Clamps to 1..4, e.g. eight cores give 4.
    return qBound(1, QThread::idealThreadCount(), 4);
}

void run(const Database &db, int parts, const std::function<void(const Database &, int)> &work)
{
    // Other connections cannot see an open transaction's uncommitted rows, so the parts then run
    // in order on this one.
    if (parts <= 1 || db.inTransaction()) {
        for (int part = 0; part < parts; ++part)
            work(db, part);
        return;
    }
    const DatabaseSettings settings = db.settingsOfThisDatabase();
    const std::shared_ptr<QueryCancel> cancel = db.queryCancel(); // cancelling the work stops every part
    std::vector<std::exception_ptr> failures(static_cast<size_t>(parts));
    std::vector<std::thread> threads;
    threads.reserve(size_t(parts - 1));
    for (int part = 1; part < parts; ++part)
        threads.emplace_back([&, part] {
            try {
                // Its own connection, because a connection belongs to the thread that opened it.
                const std::unique_ptr<Database> own = Database::connect(settings, QString());
                own->setQueryCancel(cancel);
                work(*own, part);
            } catch (...) {
                failures[size_t(part)] = std::current_exception();
            }
        });
    try {
        work(db, 0);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    // The threads capture locals by reference, so all must end before anything is rethrown.
    for (std::thread &thread : threads)
        thread.join();
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace kesvar::ParallelWork
