/*
 * Shows the start-up splash window with a picture and a white status line. It uses IMG/Splash.bmp
 * from the data folder when that file loads, and otherwise draws the built-in SVG at 486×288. The
 * label's position is scaled from the built-in layout to the picture's size. setMessage repaints
 * at once, and showNow centres the window on the primary screen and handles pending non-input
 * events, so text appears even while startup work blocks the event loop.
 */
#include "gui/app/TFrm_Splash.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace kesvar::gui {

namespace {
// This is the built-in picture's size and the frame of reference for LabelPosition.
constexpr QSize BuiltInSize(486, 288);
const QPoint LabelPosition(227, 204);

QPixmap builtInPicture()
{
    QPixmap pixmap(BuiltInSize);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/gui/resources/splash.svg"));
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}
} // namespace

TFrm_Splash::TFrm_Splash(const QString &dataFolder, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_picture(new QLabel(this))
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("Frm_Splash"));
    QPixmap picture(QDir(dataFolder).filePath(QStringLiteral("IMG/Splash.bmp")));
    if (picture.isNull())
        picture = builtInPicture();
    m_picture->setPixmap(picture);
    m_picture->resize(picture.size());
    setFixedSize(picture.size());

    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAttribute(Qt::WA_TranslucentBackground);
    m_label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // a picture of another size keeps the label at the same relative place
    const QPoint position(LabelPosition.x() * picture.width() / BuiltInSize.width(),
                          LabelPosition.y() * picture.height() / BuiltInSize.height());
    // For a 972×576 picture, the label moves to (227·972/486, 204·576/288) = (454, 408).
    m_label->move(position);
    setMessage(QStringLiteral("正在连接数据库,请等待..."));
}

void TFrm_Splash::setMessage(const QString &text)
{
    m_label->setText(text);
    m_label->adjustSize();
    // repaint() paints right away instead of waiting for the event loop, which may be busy
    // connecting to the database.
    m_label->repaint();
}

QString TFrm_Splash::message() const
{
    return m_label->text();
}

void TFrm_Splash::showNow()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    repaint();
    // Pending events are handled so the window appears now, while user input is held back during
    // start-up.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace kesvar::gui
