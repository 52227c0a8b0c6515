/*
 * Builds the salesperson summary window. The 业务员 drop-down lists the worker dictionary after a
 * blank entry, and its text, whether typed or chosen, is the summary's second condition.
 */
#include "gui/stats/TFrm_UserCount.h"

#include "core/app/Session.h"
#include "core/masterdata/Dictionaries.h"
#include "gui/masterdata/MasterDataDialogs.h"

#include <QComboBox>

namespace kesvar::gui {

TFrm_UserCount::TFrm_UserCount(Session &session, StatsMode mode, QWidget *parent)
    : SummaryWindow(session, SummarySubject::Salesperson, mode, parent)
{
    QStringList names;
    // If the dictionary read does not complete, names stays empty and only the blank entry is
    // offered.
    MasterDataDialogs::attempt(this, [&] { names = Dictionaries(*session.db).names(QStringLiteral("worker")); });
    Combo_User = conditionBox(names);
    build(caption(SummarySubject::Salesperson, mode), Captions::Spaced, {{QStringLiteral("业务员"), Combo_User}});
}

QString TFrm_UserCount::subjectText() const { return textOf(Combo_User); }

void TFrm_UserCount::clearConditions()
{
    // Choosing the blank first entry and clearing the edit text together empty the box, which may
    // also hold typed text.
    Combo_User->setCurrentIndex(0);
    Combo_User->setEditText(QString());
}

} // namespace kesvar::gui
