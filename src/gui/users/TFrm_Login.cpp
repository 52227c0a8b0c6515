/*
 * Asks for an operator and a password. The constructor builds a fixed-size dialog with an SVG
 * banner carrying two hint lines, an operator list filled from the accounts, and a masked password
 * field. On each show the program requests, showEvent() selects the remembered operator. OK passes
 * the choice to LoginService and stores the list position whatever the result. On success it
 * accepts and keeps the operator's name in m_operatorName with m_loginOk set. On failure it
 * explains why and puts focus on the field to fix.
 */
#include "gui/users/TFrm_Login.h"

#include "core/users/LoginService.h"
#include "core/users/OperatorAccounts.h"
#include "gui/users/PasswordField.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace kesvar::gui {

namespace {
// The banner size is in device-independent pixels; the label is fixed to it and the picture is
// drawn at it.
constexpr QSize BannerSize(337, 65);

// Draws the SVG banner on a pixmap scaled by the pixel ratio. At a ratio of 2.0 the 337×65 banner
// is drawn on 674×130 pixels. The pixmap starts transparent so the SVG's own transparent areas
// stay clear.
QPixmap bannerPicture(qreal devicePixelRatio)
{
    QPixmap pixmap(BannerSize * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/gui/resources/login-banner.svg"));
    QPainter painter(&pixmap);
    // The target rectangle uses logical units because a painter on a pixmap with a pixel ratio
    // scales by that ratio.
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(BannerSize)));
    return pixmap;
}
} // namespace

TFrm_Login::TFrm_Login(Database &db, ConfigIni &config, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_db(db)
    , m_config(config)
    , m_users(new QComboBox)
    , m_password(newPasswordField(QStringLiteral("Edit_Pass")))
{
    setObjectName(QStringLiteral("Frm_Login"));
    setWindowTitle(QStringLiteral("登录"));

    auto *banner = new QLabel;
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setFixedSize(BannerSize);
    banner->setPixmap(bannerPicture(devicePixelRatioF()));
    auto *bannerText = new QVBoxLayout(banner);
    // The layout is set on the banner label itself, so the two text lines are drawn over its
    // picture, starting 64 pixels from its left edge.
    bannerText->setContentsMargins(64, 10, 8, 8);
    auto *label2 = new QLabel(QStringLiteral("请选择操作员姓名并输入相应密码"));
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    auto *label4 = new QLabel(QStringLiteral("初始用户为：“Admin” 密码为空"));
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setStyleSheet(QStringLiteral("color: #dbe8f6;"));
    // Only true while it is: once Admin has a password the hint would tell a stranger too much.
    label4->setVisible(LoginService(m_db).hasEmptyPassword(QStringLiteral("Admin")));
    bannerText->addWidget(label2);
    bannerText->addWidget(label4);

    m_users->setObjectName(QStringLiteral("Combo_User"));
    m_users->setEditable(false);
    m_users->setToolTip(QStringLiteral("请选择一个用户名"));
    m_users->addItems(OperatorAccounts(m_db).names());
    // No operator is selected here; showEvent() chooses one each time the dialog is shown.
    m_users->setCurrentIndex(-1);

    m_password->setToolTip(QStringLiteral("在这输入您的登录密码"));
    m_password->clear();

    auto *label1 = new QLabel(QStringLiteral("用户名称："));
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setBuddy(m_users);
    auto *label3 = new QLabel(QStringLiteral("用户密码："));
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setBuddy(m_password);

    auto *ok = new QPushButton(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("Btn_ok"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("Btn_Exit"));
    connect(ok, &QPushButton::clicked, this, &TFrm_Login::Btn_okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *fields = new QGridLayout;
    fields->setContentsMargins(36, 16, 36, 4);
    fields->setVerticalSpacing(10);
    fields->addWidget(label1, 0, 0);
    fields->addWidget(m_users, 0, 1);
    fields->addWidget(label3, 1, 0);
    fields->addWidget(m_password, 1, 1);
    fields->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(36, 8, 36, 14);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(banner);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // SetFixedSize gives the dialog its layout's size hint and stops it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFrm_Login::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised. They return
    // early so the user's current choice and focus stay as they are.
    if (event->spontaneous())
        return;
    const int position = LoginService::rememberedPosition(m_config);
    // With one operator (the first start) there is nobody else to choose.
    const int only = m_users->count() == 1 ? 0 : -1;
    // A remembered position outside the list, for example 5 with three operators, falls back to
    // index 0 when there is exactly one operator. Otherwise nothing is selected.
    m_users->setCurrentIndex(position >= 0 && position < m_users->count() ? position : only);
    (m_users->currentIndex() >= 0 ? static_cast<QWidget *>(m_password) : m_users)->setFocus();
}

void TFrm_Login::Btn_okClick()
{
    // LoginService decides the outcome from the selected name and the typed password; the dialog
    // only reacts.
    const LoginResult result = LoginService(m_db).login(m_users->currentText(), m_password->text());
    // remembered whatever the outcome, so the next start offers the name tried last
    LoginService::rememberPosition(m_config, m_users->currentIndex());
    switch (result.outcome) {
    case LoginOutcome::Accepted:
        // The flag and the name that login() returns are set before accept(), so they are in place
        // when the dialog closes.
        m_loginOk = true;
        m_operatorName = result.operatorName;
        accept();
        return;
    case LoginOutcome::NoOperator:
        QMessageBox::critical(this, QStringLiteral("警告"), result.message());
        // Without a valid operator, focus goes back to the list so one can be chosen.
        m_users->setFocus();
        return;
    case LoginOutcome::WrongPassword:
        QMessageBox::critical(this, QStringLiteral("警告"), result.message());
        // A wrong password is cleared for retyping; a missing one, below, leaves the field as it
        // is.
        m_password->clear();
        m_password->setFocus();
        return;
    case LoginOutcome::PasswordMissing:
        QMessageBox::critical(this, QStringLiteral("警告"), result.message());
        m_password->setFocus();
        return;
    }
}

} // namespace kesvar::gui
