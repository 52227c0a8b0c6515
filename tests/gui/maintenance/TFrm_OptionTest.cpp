/*
 * Checks the options dialog against a session whose options are loaded from the database in SetUp.
 * Tests find widgets by object name, or buttons by caption, and click them. The message boxes the
 * dialog opens modally are answered by timers that fire inside the modal loop. The tests verify
 * what Options stores, what is copied into the session at once, which signals fire, and whether
 * the injected restart starter is called. The date format is read from and written to the
 * workstation configuration rather than the database.
 */
#include "SessionFixture.h"
#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/data/Database.h"
#include "core/maintenance/Options.h"
#include "gui/grid/DataGrid.h"
#include "gui/maintenance/TFrm_Option.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kesvar;
using namespace kesvar::gui;

namespace {

class OptionDialogTest : public kesvar::test::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Loads the stored options into the session, so the dialog opens on the same values the
        // tests compare with.
        m_session.options = Options(*m_db).load();
    }

    // Returns the first push button whose caption matches, or null when none does.
    static QPushButton *button(QWidget &dialog, const QString &text)
    {
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

    // Answers the next question box with `answer` and remembers its text.
    void answerNextQuestion(QMessageBox::StandardButton answer)
    {
        // A zero-delay single shot runs when the event loop next turns. That happens inside the
        // message box's own modal loop, so the box is the active modal widget by then; if no box
        // is open, nothing is clicked.
        QTimer::singleShot(0, [this, answer] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // The text is stored before clicking, so the test can compare the question after
                // the button click returns.
                m_question = box->text();
                box->button(answer)->click();
            }
        });
    }

    QString m_question;
};

} // namespace

TEST_F(OptionDialogTest, OkStoresEverythingAndAppliesOnlyTheDecimalsAtOnce)
{
    // Copied before the dialog opens, so the session fields that must not change at once can be
    // compared after Ok.
    const SoftInfo before = m_session.options;
    TFrm_Option dialog(m_session);
    const QList<QSpinBox *> spins = {dialog.findChild<QSpinBox *>("SpinEdit1"), dialog.findChild<QSpinBox *>("SpinEdit2"),
                                     dialog.findChild<QSpinBox *>("SpinEdit3")};
    ASSERT_FALSE(spins.contains(nullptr));
    // The price places spin box is capped at 9 and opens on the loaded price places.
    EXPECT_EQ(spins.at(0)->maximum(), 9);
    EXPECT_EQ(spins.at(0)->value(), before.dotPrice);
    // The apostrophe checks that the name is stored and loaded back unchanged.
    dialog.findChild<QLineEdit *>("Edit_Name")->setText(QStringLiteral("钢材公司 O'Neil"));
    spins.at(0)->setValue(3);
    spins.at(1)->setValue(0);
    spins.at(2)->setValue(4);
    auto *cost = dialog.findChild<QComboBox *>("Combo_JSFS");
    EXPECT_EQ(cost->itemText(0), QStringLiteral("移动加权平均"));
    cost->setCurrentText(QStringLiteral("先进先出"));
    auto *negativeStock = dialog.findChild<QComboBox *>("Combo_NegStock");
    EXPECT_EQ(negativeStock->currentText(), QStringLiteral("提示"));
    negativeStock->setCurrentText(QStringLiteral("禁止"));
    bool decimalsChanged = false;
    bool restart = false;
    bool started = false;
    QObject::connect(&dialog, &TFrm_Option::decimalsChanged, [&] { decimalsChanged = true; });
    QObject::connect(&dialog, &TFrm_Option::restartRequested, [&] { restart = true; });
    // The starter only records that it was called; answering No must leave it uncalled and
    // restartRequested unemitted.
    dialog.setRestartStarter([&] { return started = true; });

    // Queued before the click, because the click blocks in the modal question until the timer
    // answers it.
    answerNextQuestion(QMessageBox::No);
    button(dialog, QStringLiteral("确定"))->click();
    EXPECT_EQ(m_question, QStringLiteral("修改成功！需要重启才能生效，是否马上重启？"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Ok stores every changed value, but the session takes only the decimal places at once; its
    // name and cost method stay as before until a restart.
    EXPECT_TRUE(decimalsChanged);
    EXPECT_FALSE(restart);
    EXPECT_FALSE(started);

    const SoftInfo stored = Options(*m_db).load();
    EXPECT_EQ(stored.softName, QStringLiteral("钢材公司 O'Neil"));
    EXPECT_EQ(stored.dotPrice, 3);
    EXPECT_EQ(stored.dotNum, 0);
    EXPECT_EQ(stored.dotMon, 4);
    EXPECT_EQ(stored.cost, QStringLiteral("先进先出"));
    EXPECT_EQ(stored.negStock, QStringLiteral("禁止"));
    EXPECT_EQ(m_session.options.dotPrice, 3);
    EXPECT_EQ(m_session.options.dotMon, 4);
    EXPECT_EQ(m_session.options.softName, before.softName);
    EXPECT_EQ(m_session.options.cost, before.cost);

    // A grid set up afterwards shows prices with the new places.
    m_db->exec("INSERT INTO T_FieldShow (TableName, Field, Name, ShowID, Width, show, SumField, DotSize, ShowButton,"
               " combo, com_table, Color, ShowUp) VALUES ('prices', 'Price', '单价', 0, 80, TRUE, 0, 1, 0, 0, '', '', 0)");
    DataGrid grid(m_session);
    RowSet rows = RowSet::withColumns({"Price"});
    rows.appendRow({5});
    grid.setRows(rows);
    grid.setupGrid("prices");
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), QStringLiteral("5.000"));
}

TEST_F(OptionDialogTest, YesStartsTheProgramAgainAndAsksToClose)
{
    // Runs once with a starter that succeeds and once with one that fails.
    for (const bool startable : {true, false}) {
        TFrm_Option dialog(m_session);
        bool restart = false;
        int starts = 0;
        QString afterwards;
        QObject::connect(&dialog, &TFrm_Option::restartRequested, [&] { restart = true; });
        // The counter always ends positive, so the starter returns startable and each pass records
        // exactly one call.
        dialog.setRestartStarter([&] { return ++starts > 0 && startable; });
        // Yes to the restart question; a start that failed is reported and this instance stays.
        QTimer answers;
        // A repeating timer, unlike a single shot, also meets the second box that appears after
        // Yes when the start fails. Absent or hidden boxes are skipped.
        QObject::connect(&answers, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (box->text() == QStringLiteral("修改成功！需要重启才能生效，是否马上重启？")) {
                box->button(QMessageBox::Yes)->click();
            } else {
                // Any box other than the restart question is the report of a failed start; its
                // text is kept and the box closed.
                afterwards = box->text();
                box->close();
            }
        });
        answers.start(10);
        button(dialog, QStringLiteral("确定"))->click();
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(restart, startable);
        // restartRequested fires only after a successful start, and a report text appears only
        // after a failed one.
        EXPECT_EQ(afterwards.isEmpty(), startable) << afterwards.toStdString();
    }
}

TEST_F(OptionDialogTest, DateFormatIsAWorkstationSettingAndCloseWritesNothing)
{
    // The workstation config holds dd.MM.yyyy, which the dialog must show in Edit1 when it opens.
    m_home->config().setValue("Config", "DateFormat", "dd.MM.yyyy");
    {
        TFrm_Option dialog(m_session);
        auto *edit = dialog.findChild<QLineEdit *>("Edit1");
        EXPECT_EQ(edit->text(), QStringLiteral("dd.MM.yyyy"));
        dialog.findChild<QSpinBox *>("SpinEdit1")->setValue(7);
        // Pressing the edit button and then close leaves the dialog rejected and the stored price
        // places as loaded. Afterwards the workstation format loads as yyyy-MM-dd, and a reopened
        // dialog shows that.
        button(dialog, QStringLiteral("修改"))->click();
        button(dialog, QStringLiteral("关闭"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(Options(*m_db).load().dotPrice, m_session.options.dotPrice);
    EXPECT_EQ(WorkstationDateFormat::load(m_home->config()), QStringLiteral("yyyy-MM-dd"));
    TFrm_Option reopened(m_session);
    EXPECT_EQ(reopened.findChild<QLineEdit *>("Edit1")->text(), QStringLiteral("yyyy-MM-dd"));
}
