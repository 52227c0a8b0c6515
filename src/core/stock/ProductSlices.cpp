/*
 * Cuts a movement scope into consecutive ranges of product codes. The codes are read once, and the
 * codes at every count-th share of the list become bounds. Each slice is the scope with codeFrom
 * and codeBefore set, so the slices together hold every code without overlap.
 */
#include "core/stock/ProductSlices.h"

#include "core/data/Database.h"

namespace kesvar::ProductSlices {

QList<MovementScope> cut(const Database &db, const MovementScope &scope, int count)
{
    if (count <= 1 || !scope.goodsCode.isEmpty() || db.dialect().parallelisesStatements())
        return {scope};
    // The engine orders the codes, so the slices' bounds compare as its conditions will.
    QStringList codes;
    QSqlQuery query = db.read(QStringLiteral("SELECT GoodsCode FROM T_Goods WHERE GoodsCode IS NOT NULL"
                                             " ORDER BY GoodsCode"));
    while (query.next())
        codes << query.value(0).toString();
    Database::requireAllRowsRead(query);
    QStringList bounds;
    for (int k = 1; k < count; ++k) {
        // Ten codes and count 4 give bounds at indexes 2, 5 and 7. An empty or repeated code adds
        // no bound, so with no codes one slice without bounds remains.
        const QString &code = codes.value(int(qsizetype(k) * codes.size() / count));
        if (!code.isEmpty() && (bounds.isEmpty() || bounds.constLast() != code))
            bounds << code;
    }
    QList<MovementScope> slices;
    for (int k = 0; k <= bounds.size(); ++k) {
        MovementScope slice = scope;
        slice.codeFrom = k > 0 ? bounds.at(k - 1) : QString();
        slice.codeBefore = k < bounds.size() ? bounds.at(k) : QString();
        slices << slice;
    }
    return slices;
}

} // namespace kesvar::ProductSlices
