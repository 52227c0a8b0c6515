/*
 * Builds the partner summary window around one name field. A trailing button on that field opens
 * the partner picker, and the field's trimmed text is the summary's second condition.
 */
#include "gui/stats/TFrm_CountCust.h"

#include "gui/bills/TFrm_SelectCust.h"

#include <QAction>
#include <QLineEdit>
#include <QStyle>

namespace kesvar::gui {

TFrm_CountCust::TFrm_CountCust(Session &session, StatsMode mode, QWidget *parent)
    : SummaryWindow(session, SummarySubject::Partner, mode, parent)
    , Edit_CustName(new QLineEdit)
{
    Edit_CustName->setMinimumWidth(180);
    // The picker button sits inside the line edit as a trailing action, so it needs no place of
    // its own in the conditions panel.
    QAction *button = Edit_CustName->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                               QLineEdit::TrailingPosition);
    button->setToolTip(QStringLiteral("往来单位资料选择"));
    connect(button, &QAction::triggered, this, &TFrm_CountCust::Edit_CustNameButtonClick);
    build(caption(SummarySubject::Partner, mode), Captions::Plain, {{QStringLiteral("往来单位"), Edit_CustName}});
}

void TFrm_CountCust::Edit_CustNameButtonClick()
{
    // A cancelled picker or an empty choice leaves whatever was typed in the field unchanged.
    TFrm_SelectCust picker(m_session, this);
    if (picker.exec() == QDialog::Accepted && !picker.chosenName().isEmpty())
        Edit_CustName->setText(picker.chosenName());
}

// Trimmed, so blanks around the typed name do not take part in the match.
QString TFrm_CountCust::subjectText() const { return Edit_CustName->text().trimmed(); }

void TFrm_CountCust::clearConditions() { Edit_CustName->clear(); }

} // namespace kesvar::gui
