/*
 * Settings dialog for the program name, decimal places, costing method, negative-stock rule, start
 * window and date format. FormShow fills the controls from Options::load. Btn_OkClick reloads the
 * stored SoftInfo, overwrites the edited fields, saves through ErrorBox, applies the decimals to
 * the session, and offers a restart through m_startProgram. The date format is kept in the home
 * configuration rather than the database, and it is read or reset only when the session has a
 * home.
 */
#include "gui/maintenance/TFrm_Option.h"

#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/maintenance/Options.h"
#include "gui/app/ErrorBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kesvar::gui {

TFrm_Option::TFrm_Option(Session &session, QWidget *parent)
    : QDialog(parent),
      m_session(session),
      // The new instance works on this instance's data folder, however that one was chosen.
      m_startProgram([&session] {
          const QStringList arguments = session.home ? QStringList{QStringLiteral("--home"), session.home->folder().path()}
                                                     : QStringList{};
          // startDetached returns false when the new process cannot be started; Btn_OkClick turns
          // that into a warning. Without a home the new instance gets no arguments.
          return QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
      })
{
    setWindowTitle(QStringLiteral("系统设置"));
    Edit_Name = new QLineEdit(this);
    auto spin = [this] {
        auto *box = new QSpinBox(this);
        // Each decimals box accepts 0 to 9 places and starts at 2 until FormShow puts in the
        // stored value.
        box->setRange(0, 9);
        box->setValue(2);
        return box;
    };
    SpinEdit1 = spin();
    SpinEdit2 = spin();
    SpinEdit3 = spin();
    Combo_JSFS = new QComboBox(this);
    // The combo is editable so a stored costing method other than the single offered item can
    // still be shown and saved back.
    Combo_JSFS->setEditable(true);
    Combo_JSFS->addItem(SoftInfo::MovingAverage);
    Combo_NegStock = new QComboBox(this);
    Combo_NegStock->addItems(SoftInfo::negStockChoices());
    Combo_FrontWindow = new QComboBox(this);
    Combo_FrontWindow->addItems(SoftInfo::frontWindowChoices());
    Edit1 = new QLineEdit(this);
    // The field is read-only; Button1 is the only control here that changes the format.
    Edit1->setReadOnly(true);
    Edit1->setMaxLength(20);
    Button1 = new QPushButton(QStringLiteral("修改"), this);
    Button1->setAutoDefault(false);
    Btn_Ok = new QPushButton(QStringLiteral("确定"), this);
    Btn_Ok->setDefault(true);
    Btn_Close = new QPushButton(QStringLiteral("关闭"), this);
    Btn_Close->setAutoDefault(false);

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("程序名称"), Edit_Name);
    auto *decimals = new QGroupBox(QStringLiteral("小数点位数"), this);
    auto *places = new QFormLayout(decimals);
    places->addRow(QStringLiteral("单价"), SpinEdit1);
    places->addRow(QStringLiteral("数量/重量"), SpinEdit2);
    places->addRow(QStringLiteral("金额"), SpinEdit3);
    auto *bottom = new QFormLayout;
    bottom->addRow(QStringLiteral("成本价计算方式"), Combo_JSFS);
    bottom->addRow(QStringLiteral("负库存"), Combo_NegStock);
    bottom->addRow(QStringLiteral("登录后显示"), Combo_FrontWindow);
    auto *date = new QHBoxLayout;
    date->addWidget(Edit1);
    date->addWidget(Button1);
    bottom->addRow(QStringLiteral("日期格式"), date);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_Ok);
    buttons->addWidget(Btn_Close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(decimals);
    layout->addLayout(bottom);
    layout->addLayout(buttons);

    // Controls keep their component names, so tests and style sheets can find them.
    Edit_Name->setObjectName(QStringLiteral("Edit_Name"));
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    SpinEdit3->setObjectName(QStringLiteral("SpinEdit3"));
    Combo_JSFS->setObjectName(QStringLiteral("Combo_JSFS"));
    Combo_NegStock->setObjectName(QStringLiteral("Combo_NegStock"));
    Combo_FrontWindow->setObjectName(QStringLiteral("Combo_FrontWindow"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));

    connect(Btn_Ok, &QPushButton::clicked, this, &TFrm_Option::Btn_OkClick);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, &TFrm_Option::Button1Click);

    // The field stays empty when the session has no home.
    if (m_session.home)
        Edit1->setText(WorkstationDateFormat::load(m_session.home->config()));
    FormShow();
}

void TFrm_Option::FormShow()
{
    // The combos are set by text, so a stored value outside a fixed combo's choices leaves that
    // combo on its previous item.
    const SoftInfo info = Options(*m_session.db).load();
    Edit_Name->setText(info.softName);
    SpinEdit1->setValue(info.dotPrice);
    SpinEdit2->setValue(info.dotNum);
    SpinEdit3->setValue(info.dotMon);
    Combo_JSFS->setCurrentText(info.cost);
    Combo_NegStock->setCurrentText(info.negStockRule());
    Combo_FrontWindow->setCurrentText(info.frontWindowChoice());
}

void TFrm_Option::Btn_OkClick()
{
    Options options(*m_session.db);
    // Loading first keeps any stored SoftInfo fields this dialog does not show, since only the
    // edited fields are overwritten.
    SoftInfo info = options.load();
    info.softName = Edit_Name->text();
    info.dotPrice = SpinEdit1->value();
    info.dotNum = SpinEdit2->value();
    info.dotMon = SpinEdit3->value();
    info.cost = Combo_JSFS->currentText();
    info.negStock = Combo_NegStock->currentText();
    info.frontWindow = Combo_FrontWindow->currentText();
    // On false nothing further happens: the decimals are not applied and the dialog stays open.
    if (!ErrorBox::run(this, [&] { options.save(info); }))
        return;
    // Only the decimals change for this run; title and costing method wait for the next start. The
    // negative-stock rule is read by every save, so it holds at once.
    m_session.options.takeDecimalsFrom(info);
    emit decimalsChanged();

    // The question is asked before accept, while the dialog it is parented to is still open.
    const auto answer = QMessageBox::question(this, QStringLiteral("提示"),
                                              QStringLiteral("修改成功！需要重启才能生效，是否马上重启？"),
                                              QMessageBox::Yes | QMessageBox::No);
    // The dialog is accepted whether or not the user restarts, since the settings are already
    // saved.
    accept();
    if (answer != QMessageBox::Yes)
        return;
    // restartRequested is emitted only when the new process actually started.
    if (m_startProgram())
        emit restartRequested();
    else // keep this instance rather than leave the user with no program at all
        QMessageBox::warning(this, QStringLiteral("提示"), QStringLiteral("无法重新启动程序，请手动重新启动。"));
}

void TFrm_Option::Button1Click()
{
    // This writes the default format to the home configuration; Edit1 is not changed by this call.
    if (m_session.home)
        WorkstationDateFormat::save(m_session.home->config(), WorkstationDateFormat::Default);
}

} // namespace kesvar::gui
