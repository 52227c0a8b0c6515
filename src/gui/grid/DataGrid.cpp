/*
 * A table view built on a chain of objects. GridTableModel holds the columns and rows,
 * GridSortProxy orders them for display, GridHeaderView shows the titles and sort marks, the
 * delegate holds pick lists and reports ellipsis clicks, and GridFooter sits in a strip under the
 * rows. Columns come from metadata under a key (setupGrid) or straight from the caller
 * (setColumns). Both paths go through applyColumns, which resets the marks, the header order and
 * the widths. Sort marks are kept by field name in m_marks and mapped to column indexes whenever
 * they are shown or applied. m_sortedByUser decides whether new rows are sorted.
 */
#include "gui/grid/DataGrid.h"

#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/data/DbError.h"
#include "core/grid/GridFormat.h"
#include "core/grid/GridMetadata.h"
#include "gui/app/ErrorBox.h"
#include "gui/grid/GridCellDelegate.h"
#include "gui/grid/GridExporter.h"
#include "gui/grid/GridFooter.h"
#include "gui/grid/GridHeaderView.h"
#include "gui/grid/GridSortProxy.h"
#include "gui/grid/GridTableModel.h"
#include "gui/grid/TFrm_FieldShow.h"

#include <QAction>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>

namespace kesvar::gui {

DataGrid::DataGrid(Session &session, QWidget *parent)
    : QTableView(parent),
      m_session(session),
      m_model(new GridTableModel(this)),
      m_proxy(new GridSortProxy(this)),
      m_header(new GridHeaderView(this)),
      m_delegate(new GridCellDelegate(m_model, this))
{
    m_proxy->setGridModel(m_model);
    setHorizontalHeader(m_header);
    setModel(m_proxy);
    setItemDelegate(m_delegate);
    // The view's own sorting stays off; the order comes only from sortBy on the proxy, driven by
    // the marks.
    setSortingEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Fixed row heights keep a hundred thousand rows as cheap as a hundred.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is the font height plus 8 pixels, e.g. 24 pixels for a 16-pixel font.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->hide();
    // The context menu lists this widget's actions, which addContextAction adds.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // Created after the header and model because it is built on both.
    m_footer = new GridFooter(m_header, m_model, this);
    // After every model reset, the footer's visibility and its bottom margin are worked out again.
    connect(m_model, &GridTableModel::modelReset, this, &DataGrid::placeFooter);
    // Repaints the footer when the scroll bar moves, so the sums follow the columns.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_header, &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    m_header->viewport()->installEventFilter(this);
    // The handler is looked up at click time, so setEllipsisHandler may be called after
    // construction.
    m_delegate->setEllipsisHandler([this](const QModelIndex &index) {
        if (m_ellipsisHandler)
            m_ellipsisHandler(sourceRow(index), m_model->columns().at(index.column()).field);
    });
}

DataGrid::~DataGrid() = default;

const QList<GridColumn> &DataGrid::columns() const
{
    return m_model->columns();
}

void DataGrid::setupGrid(const QString &key)
{
    m_key = key;
    GridMetadata metadata(*m_session.db);
    const QList<GridColumn> columns = metadata.shownColumns(key);
    QHash<int, QStringList> pickLists;
    // Pick lists are read only for combo columns, keyed by position in the shown list, which is
    // also the model column.
    for (int c = 0; c < columns.size(); ++c)
        if (columns.at(c).combo)
            pickLists.insert(c, metadata.pickList(columns.at(c)));
    applyColumns(columns, pickLists);
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    // With no key, applySortMarks stores nothing.
    m_key.clear();
    applyColumns(columns, {});
}

void DataGrid::applyColumns(const QList<GridColumn> &columns, const QHash<int, QStringList> &pickLists)
{
    QList<int> decimals;
    for (const GridColumn &column : columns)
        decimals.append(GridFormat::decimalsFor(column.dotSize, m_session.options));
    // Without a workstation home, the default date format is used.
    const QString dateFormat = m_session.home ? WorkstationDateFormat::load(m_session.home->config())
                                              : WorkstationDateFormat::Default;
    // Marks and proxy sorting are cleared before the model changes columns, so no column index
    // from the old set stays in use.
    m_marks.clear();
    m_sortedByUser = false;
    m_proxy->sortBy({});
    m_model->setColumns(columns, decimals, dateFormat);
    m_delegate->setPickLists(pickLists);
    // A new set of sections: their visual order is the set-up order again.
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (logical != visual)
            m_header->moveSection(m_header->visualIndex(visual), visual);
    }
    for (int c = 0; c < columns.size(); ++c) {
        // Widths below 8 pixels, including a stored 0, become 8, so every column stays visible.
        setColumnWidth(c, qMax(columns.at(c).width, 8));
        // Stored marks are collected in column order and shown, but m_sortedByUser is false, so
        // they do not sort.
        if (columns.at(c).sortMark != SortMark::None)
            m_marks.append({columns.at(c).field, columns.at(c).sortMark});
    }
    showMarks();
    placeFooter();
    m_header->updateGeometry();
    updateGeometries();
}

QList<int> DataGrid::shownDecimals() const
{
    QList<int> decimals;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        // Uses the same filter as shownColumns, so the two lists stay index-aligned.
        if (logical >= 0 && !m_header->isSectionHidden(logical) && logical < m_model->columns().size())
            decimals.append(m_model->decimals(logical));
    }
    return decimals;
}

QList<GridColumn> DataGrid::shownColumns() const
{
    QList<GridColumn> shown;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (logical < 0 || m_header->isSectionHidden(logical) || logical >= m_model->columns().size())
            continue;
        GridColumn c = m_model->columns().at(logical);
        // Takes the width from the header, so a width the user resized is included.
        c.width = m_header->sectionSize(logical);
        shown.append(c);
    }
    return shown;
}

void DataGrid::setRows(RowSet rows)
{
    m_proxy->sortBy({});
    m_model->setRows(std::move(rows));
    // Marks the user chose keep ordering new rows; stored marks stay unsorted until a click.
    if (m_sortedByUser)
        sortByMarks();
}

void DataGrid::clearRows()
{
    m_proxy->sortBy({});
    m_model->clear();
}

bool DataGrid::hasDataset() const
{
    return m_model->isLoaded();
}

const RowSet &DataGrid::rows() const
{
    return m_model->rows();
}

int DataGrid::sourceRow(const QModelIndex &viewIndex) const
{
    // An invalid index, for example with no current cell, gives -1.
    if (!viewIndex.isValid())
        return -1;
    return m_proxy->mapToSource(viewIndex).row();
}

int DataGrid::currentSourceRow() const
{
    return sourceRow(currentIndex());
}

QList<int> DataGrid::shownRowOrder() const
{
    QList<int> order;
    const int count = m_proxy->rowCount();
    order.reserve(count);
    for (int r = 0; r < count; ++r)
        order.append(m_proxy->mapToSource(m_proxy->index(r, 0)).row());
    return order;
}

void DataGrid::titleClicked(int column)
{
    // Ignored when marking is off or the column is outside the model, such as -1.
    if (!m_sortMarking || column < 0 || column >= m_model->columns().size())
        return;
    const QString field = m_model->columns().at(column).field;
    const bool adding = m_titleClickModifiers & Qt::ControlModifier;
    // Without Ctrl the list starts empty, so only the clicked column is marked.
    QList<SortKey> marks = adding ? m_marks : QList<SortKey>();
    auto existing = std::find_if(m_marks.cbegin(), m_marks.cend(), [&](const SortKey &k) { return k.field == field; });
    // The next mark comes from the old marks: a column that is unmarked or marked Up gets Down,
    // and one marked Down gets Up, so repeated clicks alternate Down, Up, Down.
    const SortMark next = existing == m_marks.cend() || existing->mark == SortMark::Up ? SortMark::Down : SortMark::Up;
    auto inList = std::find_if(marks.begin(), marks.end(), [&](const SortKey &k) { return k.field == field; });
    if (inList != marks.end())
        inList->mark = next;
    else
        marks.append({field, next});
    // ErrorBox::run shows a storing error to the user instead of letting it pass into the header's
    // signal.
    ErrorBox::run(this, [&] { applySortMarks(marks); });
}

void DataGrid::applySortMarks(const QList<SortKey> &marks)
{
    m_marks = marks;
    // An empty list clears m_sortedByUser, so rows loaded later stay in their loaded order.
    m_sortedByUser = !marks.isEmpty();
    showMarks();
    sortByMarks();
    if (!m_key.isEmpty())
        GridMetadata(*m_session.db).storeSortMarks(m_key, m_marks);
    emit sortMarksChanged();
}

void DataGrid::sortByMarks()
{
    QList<GridSortProxy::Key> keys;
    for (const SortKey &mark : m_marks) {
        // Marks whose field is not among the current columns are skipped, so marks on fields A and
        // B with only B present sort by B alone.
        const int column = m_model->columnOfField(mark.field);
        if (column >= 0)
            keys.append({column, mark.descending()});
    }
    m_proxy->sortBy(keys);
}

void DataGrid::showMarks()
{
    QHash<int, SortMark> marks;
    for (const SortKey &mark : m_marks) {
        const int column = m_model->columnOfField(mark.field);
        if (column >= 0)
            marks.insert(column, mark.mark);
    }
    m_header->setSortMarks(marks);
}

void DataGrid::saveGridLayout(bool confirm)
{
    QList<ColumnPlacement> placements;
    // Only shown columns are saved, in their on-screen order, with their current widths.
    for (const GridColumn &c : shownColumns())
        placements.append({c.field, c.width});
    // With fewer than two shown columns nothing is saved and no confirmation appears.
    if (placements.size() < 2)
        return;
    GridMetadata(*m_session.db).saveLayout(m_key, placements);
    if (confirm)
        QMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("列属性已成功保存!"));
}

void DataGrid::setFooterEnabled(bool enabled)
{
    m_footerEnabled = enabled;
    placeFooter();
}

bool DataGrid::isFooterShown() const
{
    return m_footerEnabled && m_model->hasFooter();
}

void DataGrid::placeFooter()
{
    m_footer->setVisible(isFooterShown());
    updateGeometries();
}

void DataGrid::updateGeometries()
{
    // The base class sets the viewport margins for the headers only; the footer then takes its strip
    // under the rows again. Taking it can change which scroll bars are needed and so lay the view out
    // anew, re-entering here; every level puts the strip back after the base class, and the depth
    // bound ends a see-saw between two scroll-bar states with the footer in place.
    constexpr int MaxDepth = 6;
    // Once six nested calls are active, further re-entries return at once.
    if (m_footerDepth >= MaxDepth)
        return;
    ++m_footerDepth;
    QTableView::updateGeometries();
    const int footerHeight = isFooterShown() ? m_footer->sizeHint().height() : 0;
    const QMargins margins = viewportMargins();
    // The margins are set only when the height differs, so a pass that changes nothing triggers no
    // further relayout.
    if (margins.bottom() != footerHeight)
        setViewportMargins(margins.left(), margins.top(), margins.right(), footerHeight);
    if (footerHeight > 0) {
        // With the viewport's horizontal extent, so the footer cells line up under the columns.
        const QRect area = viewport()->geometry();
        // bottom() + 1 is the first pixel row below the viewport, the strip the bottom margin
        // leaves free.
        m_footer->setGeometry(area.left(), area.bottom() + 1, area.width(), footerHeight);
        // Raised so the footer stays above the viewport and scroll bars.
        m_footer->raise();
    }
    --m_footerDepth;
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The click signal carries no modifiers; remember them from the mouse event behind it.
    if (watched == m_header->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        m_titleClickModifiers = static_cast<QMouseEvent *>(event)->modifiers();
    // Lets the event go on unchanged after the modifiers have been recorded.
    return QTableView::eventFilter(watched, event);
}

void DataGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Also repaints the footer when horizontal scrolling comes from something other than the
    // scroll bar.
    if (dx != 0)
        m_footer->update();
}

void DataGrid::setEditable(bool editable)
{
    m_model->setEditable(editable);
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                             : QAbstractItemView::NoEditTriggers);
    // In edit mode a single cell is selected, so the edit applies to that cell rather than the
    // whole row.
    setSelectionBehavior(editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
}

void DataGrid::setReadOnlyFields(const QStringList &fields)
{
    m_model->setReadOnlyFields(fields);
}

void DataGrid::setEllipsisHandler(std::function<void(int, const QString &)> handler)
{
    m_ellipsisHandler = std::move(handler);
}

QStringList DataGrid::pickList(const QString &field) const
{
    return m_delegate->pickList(m_model->columnOfField(field));
}

QAction *DataGrid::addContextAction(const QString &text, std::function<void()> handler)
{
    auto *action = new QAction(text, this);
    // The handler runs inside ErrorBox::run, so an exception it throws is shown to the user.
    connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] { ErrorBox::run(this, handler); });
    addAction(action);
    return action;
}

QAction *DataGrid::addSaveLayoutAction(const QString &text)
{
    return addContextAction(text, [this] { saveGridLayout(true); });
}

QAction *DataGrid::addFieldChooserAction(const QString &text)
{
    return addContextAction(text, [this] {
        TFrm_FieldShow chooser(*m_session.db, m_key, this);
        // On cancel the columns stay as they were; on accept they are rebuilt from the same key.
        if (chooser.exec() == QDialog::Accepted) {
            setupGrid(m_key);
            emit columnsChosen();
        }
    });
}

void DataGrid::setPickList(const QString &field, const QStringList &items)
{
    const int column = m_model->columnOfField(field);
    // A field with no column is ignored.
    if (column >= 0)
        m_delegate->setPickList(column, items);
}

QString DataGrid::exportGrid()
{
    QString written;
    // If the export throws, the error is shown and an empty string is returned.
    ErrorBox::run(this, [&] { written = GridExporter::exportGrid(*this); });
    return written;
}

} // namespace kesvar::gui
