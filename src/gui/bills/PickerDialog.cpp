/*
 * Common frame for the picker dialogs: a toolbar with find, refresh and exit, a criteria group box
 * whose grid layout the subclasses fill, and clear and run buttons that call the subclass's
 * clearCriteria and search. showFound puts the found rows into a grid, selects the first row, and
 * reports the row count in the main window's status bar.
 */
#include "gui/bills/PickerDialog.h"

#include "core/data/RowSet.h"
#include "gui/app/TFrm_Main.h"
#include "gui/grid/DataGrid.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QToolBar>

namespace kesvar::gui {

PickerDialog::PickerDialog(Session &session, const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_toolbar(new QToolBar)
    , m_criteria(new QGroupBox(QStringLiteral("查找条件面板")))
    , m_criteriaLayout(new QGridLayout(m_criteria))
    , m_clear(new QPushButton(QStringLiteral("清空条件")))
    , m_run(new QPushButton(QStringLiteral("执行查询")))
{
    setWindowTitle(title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    QAction *find =
        m_toolbar->addAction(QStringLiteral("查找"), this, [this] { m_criteria->setVisible(!m_criteria->isVisible()); });
    find->setShortcut(QKeySequence::Find);
    // The tooltip shows the Find shortcut as the platform writes it.
    find->setToolTip(QStringLiteral("查找 (%1)").arg(find->shortcut().toString(QKeySequence::NativeText)));
    m_toolbar->addAction(QStringLiteral("刷新"), this, [this] { refresh(); });
    m_toolbar->addAction(QStringLiteral("退出"), this, &QDialog::reject);
    // Enter in a criteria box is the pickers' own key, not a press of these buttons.
    for (QPushButton *button : {m_clear, m_run})
        button->setAutoDefault(false);
    connect(m_clear, &QPushButton::clicked, this, [this] { clearCriteria(); });
    connect(m_run, &QPushButton::clicked, this, [this] { search(); });
}

void PickerDialog::placeCriteriaButtons(int row, int column)
{
    // Subclasses call this once their own criteria widgets are placed; the run button takes the
    // column after the given one.
    m_criteriaLayout->addWidget(m_clear, row, column);
    m_criteriaLayout->addWidget(m_run, row, column + 1);
}

void PickerDialog::showFound(DataGrid *grid, const RowSet &rows)
{
    grid->setRows(rows);
    if (grid->model()->rowCount() > 0)
        grid->setCurrentIndex(grid->model()->index(0, 0));
    // Walks up the parent chain to the first TFrm_Main; with none found, no status message is
    // shown.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *main = qobject_cast<TFrm_Main *>(w)) {
            main->setStatusMessage(QStringLiteral("当前共有 %1 条记录").arg(rows.rowCount()));
            break;
        }
    }
}

} // namespace kesvar::gui
