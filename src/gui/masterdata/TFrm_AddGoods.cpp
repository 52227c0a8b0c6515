/*
 * Builds the product form with its opening-stock grid and keeps the grid following the product in
 * the boxes. Dictionary entries fill four suggestion combos once at construction; showProduct puts
 * a Product in the boxes, loadOpeningStock rebuilds the grid for the code box's current text, and
 * save reads both boxes and grid before writing them together through Products, as a new product
 * or as an update with PreviousCode(). The copy box lets a new product start from the cursor's
 * current row.
 */
#include "gui/masterdata/TFrm_AddGoods.h"

#include "core/app/Session.h"
#include "core/data/DbError.h"
#include "core/masterdata/FieldValues.h"
#include "core/masterdata/MasterListColumns.h"
#include "core/masterdata/QuickCode.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridTableModel.h"
#include "gui/masterdata/MasterDataDialogs.h"
#include "gui/masterdata/NumberEdit.h"
#include "gui/masterdata/RecordCursor.h"
#include "gui/masterdata/SuggestionBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kesvar::gui {

namespace {

// An absent figure becomes a null variant, which leaves its grid cell blank.
QVariant cell(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

TFrm_AddGoods::TFrm_AddGoods(Session &session, RecordCursor &cursor, bool addMode, QWidget *parent)
    : MasterEditor(cursor, addMode, parent)
    , m_session(session)
{
    // The body and its combos must exist before fillSuggestions and build use them; only add mode
    // fills the opening-stock grid here, after build.
    QWidget *body = buildBody();
    fillSuggestions();
    build(body, Edit_GoodsCode, QStringLiteral("钢材资料新增"), QStringLiteral("钢材资料编辑"));
    if (addMode)
        loadOpeningStock();
    resize(760, 600);
}

QWidget *TFrm_AddGoods::buildBody()
{
    auto *body = new QWidget(this);
    auto *grid = new QGridLayout;
    // With a suffix, the box and a trailing label share the box's cell, the box taking the spare
    // width, as with the per-ton label after the ton price.
    auto place = [&](int row, int column, const QString &label, QWidget *editor, const QString &suffix = {}) {
        grid->addWidget(new QLabel(label, body), row, column * 2);
        if (suffix.isEmpty()) {
            grid->addWidget(editor, row, column * 2 + 1);
            return;
        }
        auto *withSuffix = new QHBoxLayout;
        withSuffix->addWidget(editor, 1);
        withSuffix->addWidget(new QLabel(suffix, body));
        grid->addLayout(withSuffix, row, column * 2 + 1);
    };
    // Each box holds as many characters as its column.
    auto length = [](const char *column) { return Products::fields().length(QString::fromLatin1(column)); };
    auto text = [&](const char *column) {
        auto *box = new QLineEdit(body);
        box->setMaxLength(length(column));
        return box;
    };
    auto combo = [&](const char *column) { return SuggestionBoxes::create(body, length(column)); };
    auto date = [&] {
        auto *box = new QDateEdit(body);
        box->setCalendarPopup(true);
        box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return box;
    };

    Edit_GoodsCode = text("GoodsCode");
    Edit_BarCode = text("barcode");
    // The quick code is only set from the name, never typed, and is left out of the tab order.
    Edit_BarCode->setEnabled(false);
    Combo_goodstype = combo("goodstype");
    Edit_GoodsName = text("GoodsName");
    Edit_GoodsUnit = text("GoodsUnit");
    Combo_GoodsCz = combo("goodscz");
    Combo_GoodsCd = combo("goodscd");
    Edit_Dprice = new NumberEdit(body);
    DE_DDate = date();
    Edit_Gprice = new NumberEdit(body);
    DE_Gdate = date();
    Edit_UpNum = new NumberEdit(body);
    Edit_DownNum = new NumberEdit(body);
    Combo_Unit = combo("Units");
    Edit_Hxl = new NumberEdit(body);
    Edit_GoodWz = text("Goodwz");
    Memo1 = new QPlainTextEdit(body);
    Memo1->setMaximumHeight(60);
    Memo1->setTabChangesFocus(true);
    CB_Copy = new QCheckBox(QStringLiteral("复制"), body);

    place(0, 0, QStringLiteral("编号"), Edit_GoodsCode);
    place(0, 1, QStringLiteral("速查码"), Edit_BarCode);
    place(0, 2, QStringLiteral("钢种"), Combo_goodstype);
    place(1, 0, QStringLiteral("名称"), Edit_GoodsName);
    place(1, 1, QStringLiteral("规格型号"), Edit_GoodsUnit);
    place(1, 2, QStringLiteral("材质"), Combo_GoodsCz);
    place(2, 0, QStringLiteral("最新吨价"), Edit_Dprice, QStringLiteral("每吨"));
    place(2, 1, QStringLiteral("定价日期"), DE_DDate);
    place(2, 2, QStringLiteral("产地"), Combo_GoodsCd);
    place(3, 0, QStringLiteral("最新根价"), Edit_Gprice, QStringLiteral("每根"));
    place(3, 1, QStringLiteral("定价日期"), DE_Gdate);
    place(3, 2, QStringLiteral("数量单位"), Combo_Unit);
    place(4, 0, QStringLiteral("库存上限"), Edit_UpNum);
    place(4, 1, QStringLiteral("库存下限"), Edit_DownNum);
    place(4, 2, QStringLiteral("理论换算值"), Edit_Hxl);
    place(5, 0, QStringLiteral("货位"), Edit_GoodWz);
    // The copy box takes grid column 5, the third box column, on the same row as Edit_GoodWz.
    grid->addWidget(CB_Copy, 5, 5);
    grid->addWidget(new QLabel(QStringLiteral("备注"), body), 6, 0, Qt::AlignTop);
    grid->addWidget(Memo1, 6, 1, 1, 5);
    // Grid columns 1, 3 and 5 hold the boxes and take all spare width; label columns keep their
    // natural width.
    for (int c = 1; c < 6; c += 2)
        grid->setColumnStretch(c, 1);
    setTabOrder({Edit_GoodsCode, Combo_goodstype, Edit_GoodsName, Edit_GoodsUnit, Combo_GoodsCz, Edit_Dprice, DE_DDate,
                 Combo_GoodsCd, Edit_Gprice, DE_Gdate, Combo_Unit, Edit_UpNum, Edit_DownNum, Edit_Hxl, Edit_GoodWz,
                 CB_Copy, Memo1});

    // For example, with a conversion value of 0.5 tonnes per unit, 10 units weigh 5 tonnes and 5
    // tonnes make 10 units.
    auto *explanation = new QLabel(QStringLiteral("说明：【理论换算值】是一个数量单位的理论重量（吨）。\n"
                                                  "       单据中：重量 = 数量 × 理论换算值；数量 = 重量 ÷ 理论换算值。"),
                                   body);
    QPalette red = explanation->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    explanation->setPalette(red);

    DBGridEh1 = new DataGrid(m_session, body);
    DBGridEh1->setEditable(true);
    // Only the warehouse name column is locked, so figures can be typed against the listed
    // warehouses but the warehouses cannot be renamed.
    DBGridEh1->setReadOnlyFields({declared<OpeningStockColumns>().DictName.key()});
    DBGridEh1->addContextAction(QStringLiteral("保存列表属性"), [this] { DBGridEh1->saveGridLayout(true); });

    auto *layout = new QVBoxLayout(body);
    layout->addLayout(grid);
    layout->addWidget(explanation);
    layout->addWidget(DBGridEh1, 1);

    // These column names are the ones collect passes to NumberEdit::number, so a refused figure
    // names a bound column; GoodsCode and GoodsName are bound as well.
    const struct { const char *column; QWidget *box; } boxes[] = {
        {"GoodsCode", Edit_GoodsCode}, {"GoodsName", Edit_GoodsName}, {"Upnum", Edit_UpNum},
        {"downnum", Edit_DownNum}, {"Dprice", Edit_Dprice}, {"Gprice", Edit_Gprice}, {"hxl", Edit_Hxl}};
    for (const auto &b : boxes)
        bindColumn(QString::fromLatin1(b.column), b.box);

    // Each name change rewrites the quick code, including the change made by showProduct.
    connect(Edit_GoodsName, &QLineEdit::textChanged, this,
            [this](const QString &name) { Edit_BarCode->setText(QuickCode(name)); });
    return body;
}

void TFrm_AddGoods::fillSuggestions()
{
    // All four lists are read in one attempt; if it fails, no combo is touched.
    SuggestionBoxes::fill(this, *m_session.db, {{Combo_goodstype, QStringLiteral("gz")}, {Combo_GoodsCz, QStringLiteral("cz")},
                                                {Combo_GoodsCd, QStringLiteral("cd")}, {Combo_Unit, QStringLiteral("unit")}});
}

void TFrm_AddGoods::showProduct(const Product &p)
{
    Edit_GoodsCode->setText(p.goodsCode);
    Edit_GoodsName->setText(p.goodsName);
    // Setting the name above already rebuilt the quick code; this puts the stored one back, or the
    // rebuilt one when none is stored.
    Edit_BarCode->setText(p.barcode.isEmpty() ? QuickCode(p.goodsName) : p.barcode);
    Combo_goodstype->setEditText(p.goodstype);
    Edit_GoodsUnit->setText(p.goodsUnit);
    Combo_GoodsCz->setEditText(p.goodscz);
    Combo_GoodsCd->setEditText(p.goodscd);
    Edit_Dprice->setNumber(p.dprice);
    // An invalid stored date shows as today.
    DE_DDate->setDate(p.ddate.isValid() ? p.ddate : QDate::currentDate());
    Edit_Gprice->setNumber(p.gprice);
    DE_Gdate->setDate(p.gdate.isValid() ? p.gdate : QDate::currentDate());
    Edit_UpNum->setNumber(p.upnum);
    Edit_DownNum->setNumber(p.downnum);
    Combo_Unit->setEditText(p.units);
    Edit_Hxl->setNumber(p.hxl);
    Edit_GoodWz->setText(p.goodwz);
    Memo1->setPlainText(p.memo);
}

void TFrm_AddGoods::resetToDefaults()
{
    showProduct(Product::newDefaults());
}

void TFrm_AddGoods::prepareNew()
{
    // Copying needs a current row: that row is turned into a new product by copyForNew, and its
    // quick code is cleared, staying empty until the name is edited.
    if (CB_Copy->isChecked() && !cursor().isEmpty()) {
        showProduct(Products::fromRow(cursor().rows(), cursor().position()).copyForNew());
        Edit_BarCode->clear();
    } else {
        resetToDefaults();
    }
    loadOpeningStock(); // the code box is empty: every warehouse, no figures
    Edit_GoodsCode->setFocus();
}

void TFrm_AddGoods::loadRow(const RowSet &rows, int row)
{
    showProduct(Products::fromRow(rows, row));
    loadOpeningStock();
}

void TFrm_AddGoods::loadOpeningStock()
{
    // One grid row per warehouse that Products::openingStock returns for the code box's text; a
    // figure of none gives a blank cell.
    const auto &c = declared<OpeningStockColumns>();
    RowSet rows(c);
    MasterDataDialogs::attempt(this, [&] {
        for (const OpeningStock &o : Products(*m_session.db).openingStock(Edit_GoodsCode->text())) {
            RowValues row(c);
            row.set(c.DictName, o.depotName).set(c.StartNum, cell(o.startNum)).set(c.Startweight, cell(o.startWeight));
            row.set(c.StartPrice, cell(o.startPrice)).set(c.Cjtype, o.cjtype);
            rows.appendRow(std::move(row));
        }
        DBGridEh1->setRows(rows);
        // The grid is set up only the first time, while it has no grid key, so later loads only
        // swap its rows.
        if (DBGridEh1->gridKey().isEmpty())
            DBGridEh1->setupGrid(c.gridKey());
    });
}

Product TFrm_AddGoods::collect() const
{
    Product p;
    p.goodsCode = Edit_GoodsCode->text();
    p.barcode = Edit_BarCode->text();
    p.goodstype = Combo_goodstype->currentText();
    p.goodsName = Edit_GoodsName->text();
    p.goodsUnit = Edit_GoodsUnit->text();
    p.goodscz = Combo_GoodsCz->currentText();
    p.goodscd = Combo_GoodsCd->currentText();
    p.dprice = Edit_Dprice->number(QStringLiteral("最新吨价"), QStringLiteral("Dprice"));
    p.ddate = DE_DDate->date();
    p.gprice = Edit_Gprice->number(QStringLiteral("最新根价"), QStringLiteral("Gprice"));
    p.gdate = DE_Gdate->date();
    p.upnum = Edit_UpNum->number(QStringLiteral("库存上限"), QStringLiteral("Upnum"));
    p.downnum = Edit_DownNum->number(QStringLiteral("库存下限"), QStringLiteral("downnum"));
    p.units = Combo_Unit->currentText();
    p.hxl = Edit_Hxl->number(QStringLiteral("理论换算值"), QStringLiteral("hxl"));
    p.goodwz = Edit_GoodWz->text();
    p.memo = Memo1->toPlainText();
    return p;
}

QList<OpeningStock> TFrm_AddGoods::collectOpening() const
{
    const auto &c = declared<OpeningStockColumns>();
    const RowSet &rows = DBGridEh1->rows();
    // A refused figure is named by its column's title.
    auto figure = [&](int r, const Column &column) -> std::optional<double> {
        const QVariant value = rows.value(r, column);
        if (value.isNull() || value.toString().trimmed().isEmpty())
            return std::nullopt;
        return FieldValues::parseNumber(value.toString(), column.spec().title);
    };
    QList<OpeningStock> opening;
    // Each grid row becomes one OpeningStock, blank figures staying none, so every listed
    // warehouse is sent, with or without figures.
    for (int r = 0; r < rows.rowCount(); ++r)
        opening.append({rows.value(r, c.DictName).toString(), figure(r, c.StartNum), figure(r, c.StartPrice),
                        figure(r, c.Startweight), rows.value(r, c.Cjtype).toString()});
    return opening;
}

void TFrm_AddGoods::save(bool asNew)
{
    // A cell still being typed in belongs to the save: moving the focus off its editor commits it.
    QWidget *focused = QApplication::focusWidget();
    // Only a widget inside the grid, not the grid itself, counts as an open cell editor; focus
    // anywhere else is left alone.
    if (focused && focused != DBGridEh1 && DBGridEh1->isAncestorOf(focused))
        DBGridEh1->setFocus();
    // Both boxes and grid are read before Products is created, so a refused figure in either
    // throws before any write.
    const Product product = collect();
    const QList<OpeningStock> opening = collectOpening();
    Products products(*m_session.db);
    if (asNew)
        products.add(product, opening);
    else
        products.update(PreviousCode(), product, opening);
}

void TFrm_AddGoods::afterAdd()
{
    // The boxes return to the new-product defaults and the grid is reloaded for them, so the saved
    // product's stock figures are not carried into the next add.
    resetToDefaults();
    loadOpeningStock();
    Edit_GoodsCode->setFocus();
}

} // namespace kesvar::gui
