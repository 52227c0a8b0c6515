/*
 * Runs a modal editor for one report layout, shown on a page canvas beside a property panel, with
 * toolbar commands to add, copy and delete objects and bands, undo, preview and save. The dialog
 * keeps its own copy of the job's layout in m_layout, and both the canvas and the panel are built
 * on that same object, so every edit from either view or from a command changes it in place. After
 * each edit, changed() compares m_layout with the snapshot m_recorded and pushes the previous
 * snapshot onto m_undo, which undo() pops. Commands change the layout first, then refresh the
 * canvas, set the selection, and call changed() last, so the undo step holds the finished edit.
 * Closing goes through done(), which offers to save unsaved work.
 */
#include "gui/report/ReportDesigner.h"

#include "core/report/ReportTemplate.h"
#include "gui/report/DesignerCanvas.h"
#include "gui/report/PropertyPanel.h"
#include "gui/report/ReportPrinting.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kesvar::gui {

using namespace kesvar::report;

ReportDesigner::ReportDesigner(ReportJob job, QString templateFile, QWidget *parent)
    : QDialog(parent), m_job(std::move(job)), m_layout(m_job.layout), m_file(std::move(templateFile))
{
    resize(1280, 820);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto *toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Adds a plain object with the default text. Fields are added from the menu below, which is
    // built once from the job's data when the dialog is created.
    toolbar->addAction(QStringLiteral("添加对象"), this, [this] { addObject(); });
    auto *fieldMenu = new QMenu(this);
    fillFieldMenu(fieldMenu);
    auto *addFieldButton = new QToolButton(toolbar);
    addFieldButton->setText(QStringLiteral("添加字段"));
    addFieldButton->setMenu(fieldMenu);
    addFieldButton->setPopupMode(QToolButton::InstantPopup);
    toolbar->addWidget(addFieldButton);
    QAction *duplicate = toolbar->addAction(QStringLiteral("复制对象"), this, &ReportDesigner::duplicateSelection);
    duplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    toolbar->addAction(QStringLiteral("删除对象"), this, &ReportDesigner::deleteSelection);
    auto *bandMenu = new QMenu(this);
    // These six band types, in this order, are the ones the menu offers.
    for (BandType type : {BandType::ReportTitle, BandType::PageHeader, BandType::ColumnHeader, BandType::MasterData,
                          BandType::ReportSummary, BandType::PageFooter})
        bandMenu->addAction(DesignerCanvas::bandTypeCaption(type), this, [this, type] { addBand(type); });
    auto *addBandButton = new QToolButton(toolbar);
    addBandButton->setText(QStringLiteral("添加栏"));
    addBandButton->setMenu(bandMenu);
    addBandButton->setPopupMode(QToolButton::InstantPopup);
    toolbar->addWidget(addBandButton);
    toolbar->addAction(QStringLiteral("删除栏"), this, &ReportDesigner::deleteBand);
    toolbar->addSeparator();
    QAction *undoAction = toolbar->addAction(QStringLiteral("撤销"), this, &ReportDesigner::undo);
    undoAction->setShortcut(QKeySequence::Undo);
    toolbar->addAction(QStringLiteral("预览"), this, &ReportDesigner::preview);
    QAction *saveAction = toolbar->addAction(QStringLiteral("保存"), this, &ReportDesigner::save);
    saveAction->setShortcut(QKeySequence::Save);
    // Closing goes through reject() and then done(), so it also asks about unsaved changes.
    toolbar->addAction(QStringLiteral("关闭"), this, &QDialog::reject);

    m_canvas = new DesignerCanvas(m_layout, this);
    auto *scroll = new QScrollArea(this);
    // This scroll area is not widget-resizable, so the canvas keeps its own page-sized extent and
    // scrolls. The panel below is stretched to the area's width.
    scroll->setWidget(m_canvas);
    scroll->setBackgroundRole(QPalette::Dark);
    m_panel = new PropertyPanel(m_layout, this);
    auto *panelScroll = new QScrollArea(this);
    panelScroll->setWidget(m_panel);
    panelScroll->setWidgetResizable(true);
    panelScroll->setMinimumWidth(340);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(scroll);
    splitter->addWidget(panelScroll);
    // Extra width from resizing goes to the canvas, not to the panel.
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({900, 380});

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(toolbar);
    column->addWidget(splitter);

    connect(m_canvas, &DesignerCanvas::selectionChanged, this, &ReportDesigner::selectionChanged);
    connect(m_canvas, &DesignerCanvas::deleteRequested, this, &ReportDesigner::deleteSelection);
    // Keyboard round trip: Enter on the page edits the object's text, Enter in the text box returns.
    connect(m_canvas, &DesignerCanvas::editRequested, this, [this] {
        m_panel->textEdit()->setFocus();
        m_panel->textEdit()->selectAll();
    });
    connect(m_panel, &PropertyPanel::textEditFinished, m_canvas, [this] { m_canvas->setFocus(); });
    // A move or resize on the canvas is recorded, and the panel is reloaded so its position and
    // size fields show the new values.
    connect(m_canvas, &DesignerCanvas::modified, this, [this] {
        changed();
        m_panel->showSelection(m_canvas->selectedBand(), m_canvas->selectedObject());
    });
    // A panel edit is recorded, and the canvas is redrawn to show it.
    connect(m_panel, &PropertyPanel::changed, this, [this] {
        changed();
        m_canvas->refresh();
    });
    // This sets the baseline snapshot. Without it, m_recorded would differ from the loaded layout,
    // and the first changed() would push an unrelated layout as the first undo step.
    m_recorded = m_layout;
    setModified(false);
    m_canvas->setFocus();
}

void ReportDesigner::setModified(bool modified)
{
    m_modified = modified;
    // The window title is the template's base name, with " *" added while changes are unsaved.
    setWindowTitle(QStringLiteral("报表设计 - %1%2").arg(QFileInfo(m_file).completeBaseName(),
                                                          modified ? QStringLiteral(" *") : QString()));
}

void ReportDesigner::changed()
{
    // Calls that changed nothing, such as a panel edit that kept the same value, add no undo step.
    if (m_layout == m_recorded)
        return;
    m_undo.append(m_recorded);
    m_recorded = m_layout;
    setModified(true);
}

void ReportDesigner::undo()
{
    if (m_undo.isEmpty())
        return;
    // Assigning into m_layout changes the layout the canvas and panel refer to, so both must be
    // refreshed. m_recorded is reset so the next edit stacks on the restored state.
    m_layout = m_undo.takeLast();
    m_recorded = m_layout;
    m_canvas->refresh();
    m_panel->showSelection(m_canvas->selectedBand(), m_canvas->selectedObject());
    setModified(true);
}

void ReportDesigner::fillFieldMenu(QMenu *menu)
{
    for (const QString &name : m_job.data.names()) {
        QMenu *sub = menu->addMenu(name);
        for (const QString &column : m_job.data.dataset(name)->columns()) {
            // Each column of each dataset becomes a bracketed field reference. For example,
            // dataset G with column Price gives [G."Price"].
            const QString field = QStringLiteral("[%1.\"%2\"]").arg(name, column);
            sub->addAction(column, this, [this, field] { addObject(field); });
        }
    }
    menu->addSeparator();
    // Built-in fields follow the dataset submenus, after a separator.
    for (const char *word : {"[DATE]", "[TIME]", "[PAGE#]", "[TOTALPAGES#]"}) {
        const QString field = QString::fromLatin1(word);
        menu->addAction(field, this, [this, field] { addObject(field); });
    }
}

void ReportDesigner::selectionChanged()
{
    m_panel->showSelection(m_canvas->selectedBand(), m_canvas->selectedObject());
}

bool ReportDesigner::selectObject(const QString &name)
{
    for (int b = 0; b < m_layout.bands.size(); ++b)
        for (int o = 0; o < m_layout.bands.at(b).objects.size(); ++o)
            if (m_layout.bands.at(b).objects.at(o).name.compare(name, Qt::CaseInsensitive) == 0) {
                m_canvas->select(b, o);
                return true;
            }
    return false;
}

bool ReportDesigner::save()
{
    // The Reports folder may have been removed since the start; saving brings it back.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    // The folder is created first, so this fails only if the file itself cannot be written. On
    // failure the layout stays marked as modified.
    if (!ReportTemplate::save(m_layout, m_file)) {
        QMessageBox::warning(this, QStringLiteral("警告"), QStringLiteral("无法保存报表文件 %1").arg(m_file));
        return false;
    }
    setModified(false);
    return true;
}

QString ReportDesigner::defaultDataset() const
{
    // Each report kind has its own dataset code, which is given to new MasterData bands. A kind
    // not listed here gets an empty dataset.
    switch (m_job.kind) {
    case ReportKind::Bill: return QStringLiteral("S");
    case ReportKind::Partners: return QStringLiteral("C");
    case ReportKind::Products: return QStringLiteral("G");
    case ReportKind::StockLedger: return QStringLiteral("DD");
    case ReportKind::StockSummary: return QStringLiteral("DC");
    case ReportKind::Statement: return QStringLiteral("AS");
    case ReportKind::Payment: return QStringLiteral("P");
    }
    return {};
}

void ReportDesigner::addObject(const QString &text)
{
    // A layout with no bands gets a page header first so the object has a band to go in. addBand
    // selects the new band, so it becomes the target.
    if (m_layout.bands.isEmpty())
        addBand(BandType::PageHeader);
    // With no band selected (-1), the object goes into the first band.
    const int band = std::max(0, m_canvas->selectedBand());
    ReportObject object;
    object.text = text;
    // The new object is 30 wide and at most 6 high, so it never exceeds the band. A band of height
    // 4 gives an object of height 4; a band of height 10 gives 6.
    object.rect = QRectF(0, 0, 30, std::min(6.0, m_layout.bands.at(band).height));
    appendObject(band, std::move(object));
}

void ReportDesigner::duplicateSelection()
{
    const int band = m_canvas->selectedBand();
    const int object = m_canvas->selectedObject();
    if (band < 0 || object < 0)
        return;
    ReportObject copy = m_layout.bands.at(band).objects.at(object);
    // The copy moves down by its own height. An object at y 10 with height 6 is copied to y 16,
    // just touching the original.
    copy.rect.translate(0, copy.rect.height());
    appendObject(band, std::move(copy));
}

void ReportDesigner::appendObject(int band, ReportObject object)
{
    // The name is always replaced, so a copied object never keeps the name of its source.
    object.name = m_layout.uniqueObjectName(QStringLiteral("Memo"));
    m_layout.bands[band].objects.append(std::move(object));
    m_canvas->refresh();
    // The new object is last in its band, so its index is the band's size minus one.
    m_canvas->select(band, int(m_layout.bands.at(band).objects.size()) - 1);
    changed();
}

void ReportDesigner::deleteSelection()
{
    const int band = m_canvas->selectedBand();
    const int object = m_canvas->selectedObject();
    if (band < 0 || object < 0)
        return;
    m_layout.bands[band].objects.removeAt(object);
    // The object index no longer points to the deleted object, so only the band stays selected.
    m_canvas->select(band, -1);
    m_canvas->refresh();
    changed();
}

void ReportDesigner::addBand(BandType type)
{
    ReportBand band;
    band.type = type;
    band.height = 10;
    if (type == BandType::MasterData)
        band.dataset = defaultDataset();
    // The band name is the capitalised type name plus the lowest unused number. If Stem1 and Stem2
    // already exist, the new band is named Stem3.
    QString stem = ReportLayout::bandTypeName(type);
    stem[0] = stem[0].toUpper();
    for (int n = 1;; ++n) {
        band.name = stem + QString::number(n);
        if (std::none_of(m_layout.bands.cbegin(), m_layout.bands.cend(), [&](const ReportBand &b) { return b.name == band.name; }))
            break;
    }
    // The band is selected by the index that ReportLayout::addBand returns, because the layout
    // decides where the band goes.
    const int index = m_layout.addBand(band);
    m_canvas->refresh();
    m_canvas->select(index, -1);
    changed();
}

void ReportDesigner::deleteBand()
{
    const int band = m_canvas->selectedBand();
    if (band < 0)
        return;
    m_layout.bands.removeAt(band);
    // Band indexes after the removed one shift down, so the whole selection is cleared.
    m_canvas->select(-1, -1);
    m_canvas->refresh();
    changed();
}

void ReportDesigner::preview()
{
    // The preview uses the current, possibly unsaved, layout together with the job's data.
    showReportPreview(this, m_job.prepare(m_layout));
}

void ReportDesigner::done(int result)
{
    if (m_modified) {
        const auto answer = QMessageBox::question(this, QStringLiteral("报表设计"), QStringLiteral("报表已修改，是否保存？"),
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Yes saves and closes only if the save works. No closes and discards the changes. Cancel,
        // or a failed save, keeps the dialog open.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !save()))
            return;
    }
    QDialog::done(result);
}

} // namespace kesvar::gui
