#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A message box that nobody answers would block the test until the ctest timeout. Tests answer
// theirs within milliseconds (ModalCatcher, their own timers); one still open after this long was
// not expected: the test fails at once with its text, and the box is closed so the test goes on.
constexpr int UnansweredAfterMs = 3000;
constexpr int PollMs = 100;

class UnexpectedDialogGuard
{
public:
    UnexpectedDialogGuard()
    {
        m_timer.setInterval(PollMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box != m_box) {
            m_box = box;
            m_openFor = 0;
            return;
        }
        if (!box || (m_openFor += PollMs) < UnansweredAfterMs)
            return;
        ADD_FAILURE() << "unexpected message box \"" << box->windowTitle().toStdString() << "\": "
                      << box->text().toStdString();
        box->done(QMessageBox::Cancel);
        m_box = nullptr;
    }

    QTimer m_timer;
    QPointer<QMessageBox> m_box;
    int m_openFor = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    UnexpectedDialogGuard guard;
    return RUN_ALL_TESTS();
}
