#pragma once

#include <functional>

namespace kesvar {

class Database;

// Read-only work cut into parts that run at the same time, each on a connection of its own in a
// thread of its own (a connection belongs to the thread that opened it); the first part runs on
// the given connection in the calling thread. Inside a transaction every part runs on the given
// connection, one after the other, so that each sees the transaction's own changes. The parts'
// own connections are attached to the given connection's QueryCancel, so cancelling stops them all.
namespace ParallelWork {

// How many parts pay: one per processor core, at most four.
int usefulParts();

// Runs work(connection, part) for part 0 .. parts−1 and returns when all have ended. The first
// exception thrown by a part is rethrown here once every part has ended.
void run(const Database &db, int parts, const std::function<void(const Database &, int)> &work);

} // namespace ParallelWork
} // namespace kesvar
