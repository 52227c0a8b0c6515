/*
 * Warehouse name list on NameListWindow: each override opens Warehouses on the session database
 * for one list, add, rename or remove call, and the list follows the session's change notices.
 */
#include "gui/masterdata/TFrm_Depot.h"

#include "core/app/Session.h"
#include "core/masterdata/Warehouses.h"

namespace kesvar::gui {

TFrm_Depot::TFrm_Depot(Session &session, QWidget *parent)
    : NameListWindow({}, parent)
    , m_session(session)
{
    setWindowTitle(QStringLiteral("仓库信息"));
    build(QStringLiteral("仓库名称"));
    // Only Warehouse changes reach this list; the key is ignored.
    followChanges(session.changes(), [](DataKind kind, const QString &) { return kind == DataKind::Warehouse; });
}

RowSet TFrm_Depot::loadRows() { return Warehouses(*m_session.db).list(); }
void TFrm_Depot::addName(const QString &name) { Warehouses(*m_session.db).add(name); }
void TFrm_Depot::renameRow(int id, const QString &name) { Warehouses(*m_session.db).rename(id, name); }
void TFrm_Depot::removeRow(int id) { Warehouses(*m_session.db).remove(id); }

} // namespace kesvar::gui
