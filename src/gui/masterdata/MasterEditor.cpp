/*
 * Runs a modal editor over a RecordCursor that it shares with its list. The subclass creates its
 * boxes and then calls build(), which adds the toolbar and loads either defaults (add mode) or the
 * cursor's current row. Prior and Next move the cursor and load the row through loadCurrent, which
 * records the loaded code in m_previousCode. Save calls the subclass's save and turns core
 * refusals into dialogs that focus the named column. It then reloads the cursor and moves it onto
 * the saved code.
 */
#include "gui/masterdata/MasterEditor.h"

#include "core/data/DbError.h"
#include "core/masterdata/ValidationError.h"
#include "gui/app/ErrorBox.h"
#include "gui/masterdata/MasterDataDialogs.h"
#include "gui/masterdata/RecordCursor.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace kesvar::gui {

MasterEditor::MasterEditor(RecordCursor &cursor, bool addMode, QWidget *parent)
    : QDialog(parent)
    , m_cursor(cursor)
    , m_addMode(addMode)
{
}

void MasterEditor::build(QWidget *body, QLineEdit *codeBox, const QString &addCaption, const QString &editCaption)
{
    m_codeBox = codeBox;
    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TB_New = toolBar->addAction(QStringLiteral("新增"), this, &MasterEditor::TB_NewClick);
    TB_Prior = toolBar->addAction(QStringLiteral("上条"), this, &MasterEditor::TB_PriorClick);
    TB_Next = toolBar->addAction(QStringLiteral("下条"), this, &MasterEditor::TB_NextClick);
    TB_Cancel = toolBar->addAction(QStringLiteral("取消"), this, &MasterEditor::TB_CancelClick);
    // The lambda discards TB_SaveClick's bool result.
    TB_Save = toolBar->addAction(QStringLiteral("保存"), this, [this] { TB_SaveClick(); });
    TB_Save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    TB_Exit = toolBar->addAction(QStringLiteral("退出"), this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(body, 1);

    if (m_addMode) {
        setWindowTitle(addCaption);
        resetToDefaults();
    } else {
        setWindowTitle(editCaption);
        loadCurrent();
    }
}

void MasterEditor::loadCurrent()
{
    // With no rows there is nothing to load, and m_previousCode is left as it was. For a fresh
    // editor it is empty, so the next Save adds a record.
    if (m_cursor.isEmpty()) {
        resetToDefaults();
        return;
    }
    m_previousCode = m_cursor.currentCode();
    loadRow(m_cursor.rows(), m_cursor.position());
}

void MasterEditor::TB_NewClick()
{
    m_addMode = true;
    prepareNew();
}

void MasterEditor::TB_PriorClick()
{
    // At the first row the button is disabled instead of moving, and the same row is loaded again.
    // Next is re-enabled in either case.
    if (m_cursor.atFirst())
        TB_Prior->setEnabled(false);
    else
        m_cursor.prior();
    TB_Next->setEnabled(true);
    loadCurrent();
}

void MasterEditor::TB_NextClick()
{
    if (m_cursor.atLast())
        TB_Next->setEnabled(false);
    else
        m_cursor.next();
    TB_Prior->setEnabled(true);
    loadCurrent();
}

void MasterEditor::TB_CancelClick()
{
    // Cancel discards edits in the boxes by moving the cursor back to the last loaded code and
    // loading that row again. In add mode m_addMode stays set.
    m_cursor.moveToCodePrefix(m_previousCode);
    loadCurrent();
}

void MasterEditor::bindColumn(const QString &column, QWidget *box)
{
    m_columnBoxes.append({column, box});
}

void MasterEditor::setTabOrder(const QList<QWidget *> &boxes)
{
    for (int i = 1; i < boxes.size(); ++i)
        QWidget::setTabOrder(boxes.at(i - 1), boxes.at(i));
}

void MasterEditor::focusColumn(const QString &column)
{
    // Every binding whose column matches case-insensitively takes the focus, so with duplicate
    // bindings the last bound box ends up focused.
    for (const auto &[boundColumn, box] : m_columnBoxes)
        if (boundColumn.compare(column, Qt::CaseInsensitive) == 0)
            box->setFocus();
}

bool MasterEditor::TB_SaveClick()
{
    try {
        // Edit mode with no loaded code saves as a new record.
        save(m_addMode || m_previousCode.isEmpty());
    } catch (const ValidationError &e) {
        // Duplicate-code refusals get the OK-only confirmation box and other refusals the warning
        // box. Both then focus the column the refusal names.
        if (e.isDuplicate())
            MasterDataDialogs::confirmOk(this, e.message());
        else
            MasterDataDialogs::warn(this, e.message());
        focusColumn(e.column());
        return false;
    } catch (const Error &e) {
        ErrorBox::show(this, e, ErrorBox::Failure::AsNotice);
        return false;
    }
    // The code is read back after the save so that the cursor finds the written record, even when
    // the code was changed in the box.
    const QString code = m_codeBox->text().trimmed();
    // A failed reload is shown as a notice, but Save still returns true because the record was
    // already written.
    MasterDataDialogs::attempt(this, [&] { m_cursor.reload(); });
    m_cursor.moveToCode(code);
    if (m_addMode) {
        afterAdd();
    } else {
        m_previousCode = code; // the record now lives under the saved code
    }
    return true;
}

} // namespace kesvar::gui
