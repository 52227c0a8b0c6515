/*
 * Dictionary window for one type code on NameListWindow: every list, add and rename call passes
 * m_typeCode to Dictionaries, while a removal goes by id alone.
 */
#include "gui/masterdata/TFrm_Other.h"

#include "core/app/Session.h"
#include "core/masterdata/Dictionaries.h"

namespace kesvar::gui {

TFrm_Other::TFrm_Other(Session &session, const QString &typeCode, const ExternalActions &actions, QWidget *parent)
    : NameListWindow(actions, parent)
    , m_session(session)
    , m_typeCode(typeCode)
{
    const QString caption = Dictionaries::captionOf(typeCode);
    // When captionOf returns nothing, the window title stays unchanged.
    if (!caption.isEmpty())
        setWindowTitle(caption);
    build(QString());
    // A change without a type code (a removal by id) may be of this dictionary too.
    followChanges(session.changes(), [this](DataKind kind, const QString &key) {
        // The code is compared without regard to case, so a notice keyed with other casing still
        // reloads this list.
        return kind == DataKind::Dictionary && (key.isEmpty() || key.compare(m_typeCode, Qt::CaseInsensitive) == 0);
    });
}

RowSet TFrm_Other::loadRows() { return Dictionaries(*m_session.db).list(m_typeCode); }
void TFrm_Other::addName(const QString &name) { Dictionaries(*m_session.db).add(m_typeCode, name); }
void TFrm_Other::renameRow(int id, const QString &name) { Dictionaries(*m_session.db).rename(id, m_typeCode, name); }
void TFrm_Other::removeRow(int id) { Dictionaries(*m_session.db).remove(id); }

} // namespace kesvar::gui
