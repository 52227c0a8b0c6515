#pragma once

#include "core/data/ParallelWork.h"
#include "core/stock/StockMovements.h"

#include <QList>

#include <vector>

namespace kesvar {

class Database;

// A report over all products read in slices of product codes at the same time, one per processor
// core: on ten years of bills the engine's work per movement, not the disk, is what the user waits
// for, and one SQLite statement keeps one core busy (PostgreSQL spreads a statement itself, so there
// it stays one).
namespace ProductSlices {

// `scope` cut into at most `count` slices by product code, which together hold every movement of
// it; the scope itself when it names one product or the engine parallelises statements itself.
QList<MovementScope> cut(const Database &db, const MovementScope &scope, int count);

// work(connection, slice) for each slice, run at the same time; the results in slice order.
template<typename Result, typename Work>
std::vector<Result> map(const Database &db, const MovementScope &scope, Work work)
{
    const QList<MovementScope> slices = cut(db, scope, ParallelWork::usefulParts());
    std::vector<Result> results(size_t(slices.size()));
    ParallelWork::run(db, int(slices.size()), [&](const Database &connection, int i) {
        results[size_t(i)] = work(connection, slices.at(i));
    });
    return results;
}

} // namespace ProductSlices
} // namespace kesvar
