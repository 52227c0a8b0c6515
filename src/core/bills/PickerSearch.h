#pragma once

#include <QStringList>

namespace kesvar {

class Database;

// The suggestion lists of the bill window and the product picker. The pickers search products and
// partners through Products::search and Partners::search, as the master lists do.
namespace PickerSearch {

// The suggestion lists of the product search: grades, materials, origins.
QStringList dictionary(const Database &db, const QString &type);
// Warehouse names, salespeople, invoice types and transport methods for the bill header.
QStringList warehouses(const Database &db);

} // namespace PickerSearch
} // namespace kesvar
