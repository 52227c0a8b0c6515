/*
 * Drives the report designer the way a user would, sending key and mouse events straight to its
 * canvas and feeding its property panel through its own signals. It then checks the edited layout,
 * the saved template and a fresh print made from that template. The fixture builds a data folder
 * in a temporary directory, installs the shipped templates there and opens a designer on the bill
 * template, with a text for the company field. Most tests end with save(), after which loading the
 * template file must give back exactly the designer's layout, so every edit has to survive the
 * file format.
 */
#include "core/app/DataFolder.h"
#include "core/report/ReportTemplate.h"
#include "core/report/ReportTemplates.h"
#include "gui/report/DesignerCanvas.h"
#include "gui/report/PropertyPanel.h"
#include "gui/report/ReportDesigner.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kesvar;
using namespace kesvar::gui;
using namespace kesvar::report;

namespace {

class ReportDesignerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data folder lives in the temporary directory, which is removed with the fixture, so
        // a save or a deleted reports folder in one test does not carry over into the next.
        m_folder = std::make_unique<DataFolder>(m_dir.path());
        // Templates are installed before the file path is taken and the layout is loaded, so the
        // bill template file exists on disk for load() and for the designer's save().
        ReportTemplates::installMissing(*m_folder);
        m_file = ReportTemplates::filePath(*m_folder, ReportKind::Bill);
        ReportJob job;
        job.layout = ReportTemplates::load(*m_folder, ReportKind::Bill);
        job.objectTexts.insert("Memo_Company", "鑫达钢材");
        m_designer = std::make_unique<ReportDesigner>(job, m_file);
        m_designer->show();
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        // sendEvent delivers the event synchronously to the canvas, so the layout has already
        // changed when the call returns, and keys reach the canvas whether or not it holds focus.
        QApplication::sendEvent(m_designer->canvas(), &event);
    }

    void mouse(QEvent::Type type, QPointF at)
    {
        // Press and move carry the left button in the buttons state while the release carries
        // none, as a real click does; the global position is mapped from the canvas so both
        // positions agree.
        QMouseEvent event(type, at, m_designer->canvas()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_designer->canvas(), &event);
    }

    // Dereferences findObject without a check, so the name must exist in the current layout.
    const ReportObject &object(const QString &name) { return *m_designer->layout().findObject(name); }

    QTemporaryDir m_dir;
    std::unique_ptr<DataFolder> m_folder;
    QString m_file;
    std::unique_ptr<ReportDesigner> m_designer;
};

} // namespace

TEST_F(ReportDesignerTest, MovesAndResizesWithKeysAndMouseAndTheSavedTemplatePrintsIt)
{
    const QRectF company = object("Memo_Company").rect;
    ASSERT_TRUE(m_designer->selectObject("Memo_Company"));
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    key(Qt::Key_Left, Qt::ShiftModifier); // narrower
    // Each arrow step is half a millimetre: two Right presses add 1 to x, Down adds 0.5 to y, and
    // Shift+Left takes 0.5 from the width. A rect at (20, 10, 60, 8) ends as (21, 10.5, 59.5, 8).
    EXPECT_EQ(object("Memo_Company").rect, QRectF(company.x() + 1, company.y() + 0.5, company.width() - 0.5, company.height()));
    EXPECT_TRUE(m_designer->isModified());

    // Tab steps to the next object of the page, Shift+Tab back.
    key(Qt::Key_Tab);
    EXPECT_EQ(m_designer->canvas()->currentObject()->name, "Memo_BillType");
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(m_designer->canvas()->currentObject()->name, "Memo_Company");

    // Drag the bill title 10 mm to the right and 2 mm down: the canvas snaps to half millimetres.
    const QRectF billType = object("Memo_BillType").rect;
    // Millimetres times this factor give canvas pixels, so a drag of 10 * s pixels is a 10 mm
    // drag.
    const double s = m_designer->canvas()->pixelsPerMm();
    // Band 0, object 1, in canvas pixels; the press point is 20 pixels right of its centre, and
    // the next check confirms the press selects Memo_BillType.
    const QRectF onCanvas = m_designer->canvas()->objectRect(0, 1);
    const QPointF start = onCanvas.center() + QPointF(20, 0);
    mouse(QEvent::MouseButtonPress, start);
    EXPECT_EQ(m_designer->canvas()->currentObject()->name, "Memo_BillType");
    mouse(QEvent::MouseMove, start + QPointF(10 * s, 2 * s));
    mouse(QEvent::MouseButtonRelease, start + QPointF(10 * s, 2 * s));
    // The pixel offsets map back to whole millimetres after half-millimetre snapping, so the rect
    // moves by exactly 10 and 2 mm and keeps its size.
    EXPECT_EQ(object("Memo_BillType").rect, billType.translated(10, 2));

    // Resize by its corner handle.
    const QPointF corner = m_designer->canvas()->objectRect(0, 1).bottomRight();
    mouse(QEvent::MouseButtonPress, corner);
    mouse(QEvent::MouseMove, corner + QPointF(-20 * s, 1 * s));
    mouse(QEvent::MouseButtonRelease, corner + QPointF(-20 * s, 1 * s));
    // Dragging the corner 20 mm left and 1 mm down takes 20 from the width and adds 1 to the
    // height; the earlier move changed only the position.
    EXPECT_EQ(object("Memo_BillType").rect.size(), billType.size() + QSizeF(-20, 1));

    // Drag the lower edge of the data band 3 mm down.
    const int dataBand = 1;
    const double dataHeight = m_designer->layout().bands.at(dataBand).height;
    // The point is the first object's top plus the band height in pixels, which lies on the band's
    // lower edge when that object starts at the band's top.
    const QPointF edge(m_designer->canvas()->objectRect(dataBand, 0).center().x(),
                       m_designer->canvas()->objectRect(dataBand, 0).top() + dataHeight * s);
    mouse(QEvent::MouseButtonPress, edge);
    mouse(QEvent::MouseMove, edge + QPointF(0, 3 * s));
    mouse(QEvent::MouseButtonRelease, edge + QPointF(0, 3 * s));
    EXPECT_DOUBLE_EQ(m_designer->layout().bands.at(dataBand).height, dataHeight + 3);

    ASSERT_TRUE(m_designer->save());
    // Saving clears the modified flag, and the file read back equals the layout in memory.
    EXPECT_FALSE(m_designer->isModified());
    EXPECT_EQ(ReportTemplate::load(m_file), m_designer->layout());

    ReportJob next;
    // The new job loads the template from the data folder, so the checks below test the saved file
    // rather than the designer's copy.
    next.layout = ReportTemplates::load(*m_folder, ReportKind::Bill);
    const PreparedItem *printed = next.prepare().pages.first().item("Memo_BillType");
    // The prepared page places the title 5 mm further right and down than its layout rect, plus
    // the 10 and 2 mm drag: a title at left 60 prints at 75.
    EXPECT_DOUBLE_EQ(printed->rect.left(), 5 + billType.left() + 10);
    EXPECT_DOUBLE_EQ(printed->rect.top(), 5 + billType.top() + 2);
}

TEST_F(ReportDesignerTest, PropertyPanelAndBandCommandsChangeTheLayout)
{
    ASSERT_TRUE(m_designer->selectObject("Memo_SumMoney"));
    PropertyPanel *panel = m_designer->propertyPanel();
    EXPECT_EQ(panel->textEdit()->text(), QStringLiteral("[SUM(<S.\"Money\">)]"));
    panel->textEdit()->setText("金额合计 [SUM(<S.\"Money\">)]");
    // QLineEdit::setText does not emit textEdited, so the signal is emitted by hand to make the
    // panel take the text as if it were typed.
    emit panel->textEdit()->textEdited(panel->textEdit()->text());
    panel->formatEdit()->setCurrentText("%2.2f");
    EXPECT_EQ(object("Memo_SumMoney").text, QStringLiteral("金额合计 [SUM(<S.\"Money\">)]"));
    EXPECT_EQ(object("Memo_SumMoney").format, "%2.2f");
    EXPECT_TRUE(object("Memo_SumMoney").font.bold); // untouched properties stay as they were

    const qsizetype bands = m_designer->layout().bands.size();
    m_designer->addBand(BandType::ReportTitle);
    ASSERT_EQ(m_designer->layout().bands.size(), bands + 1);
    // A new report title band goes in front of the existing bands and is named after its type,
    // numbered from 1.
    EXPECT_EQ(m_designer->layout().bands.first().type, BandType::ReportTitle);
    EXPECT_EQ(m_designer->layout().bands.first().name, "ReportTitle1");
    // With no argument, addObject puts the new object into the band just added, as that band's
    // object count shows.
    m_designer->addObject();
    ASSERT_EQ(m_designer->layout().bands.first().objects.size(), 1);
    const QString added = m_designer->layout().bands.first().objects.first().name;
    EXPECT_EQ(added, "Memo1");

    ASSERT_TRUE(m_designer->selectObject("Memo_Maker"));
    m_designer->deleteSelection();
    EXPECT_EQ(m_designer->layout().findObject("Memo_Maker"), nullptr);

    ASSERT_TRUE(m_designer->save());
    const ReportLayout saved = ReportTemplate::load(m_file);
    EXPECT_EQ(saved, m_designer->layout());
    EXPECT_NE(saved.findObject(added), nullptr);

    // Object index -1 selects band 0 itself, the added report title, so deleteBand removes that
    // band and the band count returns to where it started.
    m_designer->canvas()->select(0, -1);
    m_designer->deleteBand();
    EXPECT_EQ(m_designer->layout().bands.size(), bands);
    ASSERT_TRUE(m_designer->save());
}

TEST_F(ReportDesignerTest, UndoStepsBackThroughChanges)
{
    const ReportLayout original = m_designer->layout();
    ASSERT_TRUE(m_designer->selectObject("Memo_Maker"));
    // Each arrow press is a separate undo step: three undos leave one half-millimetre step in
    // place, and a fourth gives back the original layout.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    m_designer->duplicateSelection();
    // The duplicate is appended as the last object of the last band and sits directly below the
    // original, moved down by the original's height.
    const ReportObject &copy = m_designer->layout().bands.last().objects.last();
    EXPECT_EQ(copy.text, object("Memo_Maker").text);
    EXPECT_EQ(copy.rect, object("Memo_Maker").rect.translated(0, object("Memo_Maker").rect.height()));
    // With a text argument, addObject creates the object with that expression as its text, again
    // as the last object of the last band.
    m_designer->addObject("[S.\"Money\"]");
    EXPECT_EQ(m_designer->layout().bands.last().objects.last().text, QStringLiteral("[S.\"Money\"]"));

    m_designer->undo(); // the added object
    m_designer->undo(); // the copy
    m_designer->undo(); // the second step right
    EXPECT_DOUBLE_EQ(object("Memo_Maker").rect.x(), original.findObject("Memo_Maker")->rect.x() + 0.5);
    m_designer->undo();
    EXPECT_EQ(m_designer->layout(), original);
    // Undo with an empty history leaves the layout as it is.
    m_designer->undo(); // nothing left: no change
    EXPECT_EQ(m_designer->layout(), original);
    ASSERT_TRUE(m_designer->save());
}

TEST_F(ReportDesignerTest, DeleteKeyRemovesTheSelectionAndSaveRecreatesAMissingReportsFolder)
{
    ASSERT_TRUE(m_designer->selectObject("Memo_PrintDate"));
    // The Delete key removes the selected object and clears the canvas selection; the deletion
    // counts as a modification and can be undone.
    key(Qt::Key_Delete);
    EXPECT_EQ(m_designer->layout().findObject("Memo_PrintDate"), nullptr);
    EXPECT_EQ(m_designer->canvas()->currentObject(), nullptr);
    EXPECT_TRUE(m_designer->isModified());
    m_designer->undo();
    EXPECT_NE(m_designer->layout().findObject("Memo_PrintDate"), nullptr);

    // The reports folder is removed after the designer has opened, so save() must create it again
    // before writing.
    ASSERT_TRUE(QDir(m_folder->reportsFolder()).removeRecursively());
    ASSERT_TRUE(m_designer->save());
    EXPECT_EQ(ReportTemplate::load(m_file), m_designer->layout());
}

TEST_F(ReportDesignerTest, EnterEditsTheSelectedTextAndReturnsToThePage)
{
    ASSERT_TRUE(m_designer->selectObject("Memo_Maker"));
    // Return on the canvas moves focus into the panel's text field with the whole text selected,
    // so typing replaces it.
    key(Qt::Key_Return);
    QLineEdit *text = m_designer->propertyPanel()->textEdit();
    EXPECT_EQ(m_designer->focusWidget(), text);
    EXPECT_EQ(text->selectedText(), object("Memo_Maker").text);

    text->setText(QStringLiteral("经办人：[B.\"Maker\"]"));
    emit text->textEdited(text->text());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return in the line edit commits the text to the object and sends focus back to the canvas.
    QApplication::sendEvent(text, &enter);
    EXPECT_EQ(object("Memo_Maker").text, QStringLiteral("经办人：[B.\"Maker\"]"));
    EXPECT_EQ(m_designer->focusWidget(), m_designer->canvas());
}

TEST_F(ReportDesignerTest, ObjectNamesStayUniqueAndNonEmpty)
{
    ASSERT_TRUE(m_designer->selectObject("Memo_Maker"));
    QLineEdit *name = m_designer->propertyPanel()->nameEdit();
    // typed is what goes into the name field; kept is the name that the object and the field must
    // show once editing ends.
    struct Case { const char *typed; const char *kept; };
    const Case cases[] = {
        {"Memo_BigMoney", "Memo_Maker"}, // taken: the program would fill the wrong object
        {"memo_bigmoney", "Memo_Maker"}, // names are matched without regard to letter case
        {"  ", "Memo_Maker"},
        {"Memo_Operator", "Memo_Operator"},
    };
    for (const Case &c : cases) {
        name->setText(QString::fromUtf8(c.typed));
        // Both signals are emitted by hand because setText emits neither. A refused name leaves
        // the old name on the object and puts it back in the field.
        emit name->textEdited(name->text());
        emit name->editingFinished();
        EXPECT_EQ(m_designer->canvas()->currentObject()->name, QString::fromUtf8(c.kept)) << c.typed;
        EXPECT_EQ(name->text(), QString::fromUtf8(c.kept)) << c.typed;
    }
    // Memo_BigMoney keeps its shipped rect, so the refused renames did not touch the object that
    // already owns that name.
    EXPECT_EQ(m_designer->layout().findObject("Memo_BigMoney")->rect,
              ReportTemplates::shipped(ReportKind::Bill).findObject("Memo_BigMoney")->rect); // untouched
}
