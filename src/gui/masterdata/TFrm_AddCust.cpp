/*
 * Builds the partner form, binds four of its boxes to columns, and moves a Partner between a
 * cursor row and the boxes. The constructor builds the body before handing it to MasterEditor's
 * build. loadRow fills every box from a row, resetToDefaults empties the text and number boxes,
 * and save collects the boxes into a Partner and writes it through Partners, either as a new row
 * or as an update with PreviousCode(). The quick-code box is rebuilt whenever the name changes.
 */
#include "gui/masterdata/TFrm_AddCust.h"

#include "core/app/Session.h"
#include "core/masterdata/QuickCode.h"
#include "gui/masterdata/NumberEdit.h"
#include "gui/masterdata/RecordCursor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kesvar::gui {

TFrm_AddCust::TFrm_AddCust(Session &session, RecordCursor &cursor, bool addMode, QWidget *parent)
    : MasterEditor(cursor, addMode, parent)
    , m_session(session)
{
    if (addMode) {
        // While adding, the editor walks every partner, disabled ones included.
        cursor.setQuery([&session] { return Partners(*session.db).all(); });
        // Run at once on the shared cursor, so the list sharing it now holds these rows too;
        // reload keeps the current code when that partner is among them.
        cursor.reload();
    }
    // The body comes first because build receives it together with the code box, which only
    // buildBody creates.
    QWidget *body = buildBody();
    build(body, Edit_CustCode, QStringLiteral("新增往来单位资料"), QStringLiteral("编辑往来单位资料"));
    resize(640, 480);
}

QWidget *TFrm_AddCust::buildBody()
{
    auto *body = new QWidget(this);
    // Each box holds as many characters as its column.
    auto line = [&](const char *column) {
        auto *box = new QLineEdit(body);
        box->setMaxLength(Partners::fields().length(QString::fromLatin1(column)));
        return box;
    };
    // Label and box share one logical column: logical column 1 puts the label in grid column 2 and
    // the box in grid column 3.
    auto place = [](QGridLayout *grid, int row, int column, const QString &label, QWidget *box, QWidget *parent) {
        grid->addWidget(new QLabel(label, parent), row, column * 2);
        grid->addWidget(box, row, column * 2 + 1);
    };

    auto *basic = new QGroupBox(QStringLiteral("基本信息"), body);
    auto *basicGrid = new QGridLayout(basic);
    Edit_CustCode = line("CustCode");
    Edit_BarCode = line("barCode");
    Edit_BankName = line("BankName");
    Edit_CustName = line("CustName");
    Edit_BankAccount = line("BankAccount");
    CB_Gys = new QCheckBox(QStringLiteral("供应商"), basic);
    CB_Kh = new QCheckBox(QStringLiteral("客户"), basic);
    place(basicGrid, 0, 0, QStringLiteral("编号"), Edit_CustCode, basic);
    place(basicGrid, 0, 1, QStringLiteral("速查码"), Edit_BarCode, basic);
    place(basicGrid, 1, 0, QStringLiteral("名称"), Edit_CustName, basic);
    place(basicGrid, 1, 1, QStringLiteral("开户银行"), Edit_BankName, basic);
    // The two kind check boxes sit in one zero-margin row so they fill a single box cell next to
    // their label.
    auto *kinds = new QWidget(basic);
    auto *kindsLayout = new QHBoxLayout(kinds);
    kindsLayout->setContentsMargins(0, 0, 0, 0);
    kindsLayout->addWidget(CB_Gys);
    kindsLayout->addWidget(CB_Kh);
    kindsLayout->addStretch();
    place(basicGrid, 2, 0, QStringLiteral("单位类型"), kinds, basic);
    place(basicGrid, 2, 1, QStringLiteral("账户名称"), Edit_BankAccount, basic);
    // Only the opening balance takes a minus sign; in the credit limit box a typed minus is
    // swallowed.
    Edit_OpenBalance = new NumberEdit(basic);
    Edit_OpenBalance->setNegativeAllowed(true);
    Edit_OpenBalance->setToolTip(QStringLiteral("正数：对方欠我方（应收）；负数：我方欠对方（应付）"));
    Edit_CreditLimit = new NumberEdit(basic);
    Edit_CreditLimit->setToolTip(QStringLiteral("0或不填：不限"));
    place(basicGrid, 3, 0, QStringLiteral("期初余额"), Edit_OpenBalance, basic);
    place(basicGrid, 3, 1, QStringLiteral("信用额度"), Edit_CreditLimit, basic);

    auto *contact = new QGroupBox(QStringLiteral("联系信息"), body);
    auto *contactGrid = new QGridLayout(contact);
    Edit_Contact = line("Contact");
    Edit_Tel = line("Tel");
    Edit_Mobile = line("Mobile");
    Edit_Fax = line("Fax");
    Edit_Zip = line("Zip");
    Edit_Email = line("Email");
    Edit_Address = line("Address");
    Edit_URl = line("URL");
    Memo1 = new QPlainTextEdit(contact);
    Memo1->setMaximumHeight(70);
    Memo1->setTabChangesFocus(true);
    place(contactGrid, 0, 0, QStringLiteral("联系人"), Edit_Contact, contact);
    place(contactGrid, 0, 1, QStringLiteral("联系电话"), Edit_Tel, contact);
    place(contactGrid, 1, 0, QStringLiteral("手机"), Edit_Mobile, contact);
    place(contactGrid, 1, 1, QStringLiteral("传真号"), Edit_Fax, contact);
    place(contactGrid, 2, 0, QStringLiteral("邮编"), Edit_Zip, contact);
    place(contactGrid, 2, 1, QStringLiteral("Email"), Edit_Email, contact);
    // Address, URL and memo span grid columns 1 to 3, the width of both box columns and the label
    // column between them.
    contactGrid->addWidget(new QLabel(QStringLiteral("地址"), contact), 3, 0);
    contactGrid->addWidget(Edit_Address, 3, 1, 1, 3);
    contactGrid->addWidget(new QLabel(QStringLiteral("网址"), contact), 4, 0);
    contactGrid->addWidget(Edit_URl, 4, 1, 1, 3);
    contactGrid->addWidget(new QLabel(QStringLiteral("备注"), contact), 5, 0, Qt::AlignTop);
    contactGrid->addWidget(Memo1, 5, 1, 1, 3);

    // Tab goes row by row, left box then right box, matching the grid placement above.
    setTabOrder({Edit_CustCode, Edit_BarCode, Edit_CustName, Edit_BankName, CB_Gys, CB_Kh, Edit_BankAccount,
                 Edit_OpenBalance, Edit_CreditLimit, Edit_Contact, Edit_Tel, Edit_Mobile, Edit_Fax, Edit_Zip,
                 Edit_Email, Edit_Address, Edit_URl, Memo1});

    auto *layout = new QVBoxLayout(body);
    layout->addWidget(basic);
    layout->addWidget(contact, 1);

    // OpenBalance and CreditLimit are also the column names collect hands to NumberEdit::number,
    // so a refused figure names a bound column.
    bindColumn(QStringLiteral("CustCode"), Edit_CustCode);
    bindColumn(QStringLiteral("CustName"), Edit_CustName);
    bindColumn(QStringLiteral("OpenBalance"), Edit_OpenBalance);
    bindColumn(QStringLiteral("CreditLimit"), Edit_CreditLimit);
    // Every change to the name, typed or set by loadRow, rewrites the quick-code box with
    // QuickCode of the new name.
    connect(Edit_CustName, &QLineEdit::textChanged, this,
            [this](const QString &name) { Edit_BarCode->setText(QuickCode(name)); });
    return body;
}

void TFrm_AddCust::resetToDefaults()
{
    // The two kind boxes keep their state.
    for (QLineEdit *box : {Edit_CustCode, Edit_BarCode, Edit_BankName, Edit_CustName, Edit_BankAccount, Edit_Contact,
                           Edit_Tel, Edit_Mobile, Edit_Fax, Edit_Zip, Edit_Email, Edit_Address, Edit_URl})
        box->clear();
    // Cleared number boxes read back as none in collect.
    Edit_OpenBalance->clear();
    Edit_CreditLimit->clear();
    Memo1->clear();
    // Focus returns to the code box, the first stop in the tab order.
    Edit_CustCode->setFocus();
}

void TFrm_AddCust::loadRow(const RowSet &rows, int row)
{
    const Partner p = Partners::fromRow(rows, row);
    Edit_CustCode->setText(p.custCode);
    Edit_CustName->setText(p.custName);
    Edit_BarCode->setText(p.barCode); // as stored, after the name's own rebuild
    Edit_BankName->setText(p.bankName);
    Edit_BankAccount->setText(p.bankAccount);
    // A stored figure of none leaves its box empty.
    Edit_OpenBalance->setNumber(p.openBalance);
    Edit_CreditLimit->setNumber(p.creditLimit);
    CB_Gys->setChecked(p.gys);
    CB_Kh->setChecked(p.kh);
    Edit_Contact->setText(p.contact);
    Edit_Tel->setText(p.tel);
    Edit_Mobile->setText(p.mobile);
    Edit_Fax->setText(p.fax);
    Edit_Zip->setText(p.zip);
    Edit_Email->setText(p.email);
    Edit_Address->setText(p.address);
    Edit_URl->setText(p.url);
    Memo1->setPlainText(p.memo);
}

Partner TFrm_AddCust::collect() const
{
    Partner p;
    p.custCode = Edit_CustCode->text();
    p.barCode = Edit_BarCode->text();
    p.bankName = Edit_BankName->text();
    p.custName = Edit_CustName->text();
    p.bankAccount = Edit_BankAccount->text();
    // number throws a ValidationError for a text that is not a number, so collect then returns
    // nothing.
    p.openBalance = Edit_OpenBalance->number(QStringLiteral("期初余额"), QStringLiteral("OpenBalance"));
    p.creditLimit = Edit_CreditLimit->number(QStringLiteral("信用额度"), QStringLiteral("CreditLimit"));
    p.gys = CB_Gys->isChecked();
    p.kh = CB_Kh->isChecked();
    p.contact = Edit_Contact->text();
    p.tel = Edit_Tel->text();
    p.mobile = Edit_Mobile->text();
    p.fax = Edit_Fax->text();
    p.zip = Edit_Zip->text();
    p.email = Edit_Email->text();
    p.address = Edit_Address->text();
    p.url = Edit_URl->text();
    p.memo = Memo1->toPlainText();
    return p;
}

void TFrm_AddCust::save(bool asNew)
{
    // collect runs as the argument of add or update, so a refused figure throws before either call
    // is entered.
    Partners partners(*m_session.db);
    if (asNew)
        partners.add(collect());
    else
        partners.update(PreviousCode(), collect());
}

} // namespace kesvar::gui
