/*
 * Opens the warehouse, dictionary and company windows. Each opener builds its window on the stack
 * and runs it modally with exec, so the window is destroyed when the opener returns.
 */
#include "gui/masterdata/MasterDataWindows.h"

#include "core/app/Session.h"
#include "gui/masterdata/TFrm_Company.h"
#include "gui/masterdata/TFrm_Depot.h"
#include "gui/masterdata/TFrm_Other.h"

namespace kesvar::gui {

void openWarehouses(QWidget *parent, Session &session)
{
    TFrm_Depot window(session, parent);
    window.exec();
}

void openDictionary(QWidget *parent, Session &session, const QString &typeCode,
                    const NameListWindow::ExternalActions &actions)
{
    // The type code and the external actions pass straight through to the window.
    TFrm_Other window(session, typeCode, actions, parent);
    window.exec();
}

void openCompany(QWidget *parent, Session &session)
{
    TFrm_Company window(session, parent);
    window.exec();
}

} // namespace kesvar::gui
