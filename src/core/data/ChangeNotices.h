#pragma once

#include <QObject>
#include <QString>

namespace kesvar {

// What a committed change touched, so that open windows showing it can refresh.
enum class DataKind {
    Bill,       // key: the bill number
    Product,    // key: the product code
    Partner,    // key: the partner code
    Warehouse,  // key: the warehouse name
    Dictionary, // key: the T_Other type code
    Company,
    Operator,   // key: the operator name
    Options,
    Payment,    // key: the payment number
};

// The connection's announcements of committed changes. A change noted inside a transaction is
// announced when the outermost transaction commits and forgotten when its transaction or savepoint
// rolls back, so a window never refreshes for work that did not happen. Changes made by other
// workstations are not announced; they show at a window's next query.
class ChangeNotices : public QObject
{
    Q_OBJECT

signals:
    void changed(kesvar::DataKind kind, const QString &key);
};

} // namespace kesvar
