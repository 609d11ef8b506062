// Emptying the bank: arming, the double click, the password, the last question, and every
// way out disarming again.

#include "core/access/login_password.h"
#include "core/store/bank_backup.h"
#include "editing/editing_fixture.h"
#include "gui/access/bank_clearing.h"
#include "gui/search/search_engine.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace yz;

namespace {

// Two records, so a count of 2 later on means that nothing was deleted.
const QList<QPair<QString, QString>> Rows{{u"第一题"_qs, u"一"_qs}, {u"第二题"_qs, u"二"_qs}};

// Checks all the controls that arming changes at once, so a state that is only partly reset does
// not count as disarmed.
bool disarmed(Program &p)
{
    return !p.window.menuItem(u"系统/清空数据库"_qs)->isChecked() && !p.window.按钮4->isEnabled() &&
           !p.window.选择框5->isChecked() && !p.window.选择框5->isEnabled();
}

} // namespace

// Drives the program's own window on a fresh bank for each run, with message answers queued in
// advance and the shown messages recorded for comparison.
class TestBankClearing : public QObject {
    Q_OBJECT

private slots:
    void armingAndDisarming();
    void sequence_data();
    void sequence();
    void withoutACopyOnlyOnYes_data();
    void withoutACopyOnlyOnYes();
};

// Toggles through the menu item and then the check box. The number of recorded messages tells the
// steps apart: arming adds one, disarming adds none.
void TestBankClearing::armingAndDisarming()
{
    EditingFixture f;
    QVERIFY(f.makeBank(Rows));
    Program &p = f.start();
    QAction *item = p.window.menuItem(u"系统/清空数据库"_qs);
    QVERIFY(disarmed(p));

    item->trigger();
    QVERIFY(item->isChecked() && p.window.按钮4->isEnabled() && p.window.选择框5->isChecked());
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.last().title, u"注意："_qs);
    QCOMPARE(f.dialogs.last().icon, MessageIcon::Exclamation);
    // A single click on the armed button starts nothing.
    QTest::mouseClick(p.window.按钮4, Qt::LeftButton);
    QCOMPARE(f.dialogs.shown.size(), 1);
    item->trigger();
    QVERIFY(disarmed(p));
    QCOMPARE(f.dialogs.shown.size(), 1);

    // The check box arms and disarms too.
    item->trigger();
    // The menu item has already checked the box, so this click unchecks it and has to reset the
    // item and the button as well.
    QTest::mouseClick(p.window.选择框5, Qt::LeftButton);
    QVERIFY(disarmed(p));
    QCOMPARE(f.stored().size(), 2);
}

// The rows go from stopping at the first question to a full clearing. An empty reply means that
// its question is not expected to appear, and titles lists the messages in the order they must
// come.
void TestBankClearing::sequence_data()
{
    QTest::addColumn<QString>("password");   // the login password
    QTest::addColumn<QString>("firstReply"); // Y/N to "警告！"
    QTest::addColumn<QString>("typed");      // "<back>": 返  回
    QTest::addColumn<QString>("lastReply");  // Y/N to "严重警告！"
    QTest::addColumn<bool>("refuse");        // the bank refuses the delete
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("copies");      // copies of the bank made on the way

    QTest::newRow("no at the first question") << "pw"
                                              << "N"
                                              << ""
                                              << "" << false << QStringList{u"警告！"_qs} << 2 << 0;
    QTest::newRow("back") << "pw"
                          << "Y"
                          << "<back>"
                          << "" << false << QStringList{u"警告！"_qs} << 2 << 0;
    // Differs from the password only in case, so the comparison must be case-sensitive.
    QTest::newRow("wrong password") << "pw"
                                    << "Y"
                                    << "PW"
                                    << "" << false << QStringList{u"警告！"_qs, u"警告："_qs} << 2 << 0;
    QTest::newRow("no at the last question")
        << "pw"
        << "Y"
        << "pw"
        << "N" << false << QStringList{u"警告！"_qs, u"严重警告！"_qs} << 2 << 0;
    QTest::newRow("cleared") << "pw"
                             << "Y"
                             << "pw"
                             << "Y" << false << QStringList{u"警告！"_qs, u"严重警告！"_qs, u"终于删除了"_qs}
                             << 0 << 1;
    // sequence() sets no login password for this row, and the window has to accept an empty entry.
    QTest::newRow("cleared, empty password")
        << ""
        << "Y"
        << ""
        << "Y" << false << QStringList{u"警告！"_qs, u"严重警告！"_qs, u"终于删除了"_qs} << 0 << 1;
    // The copy is made before the delete is tried, so a refused delete still leaves one copy
    // beside the two untouched records.
    QTest::newRow("the bank refuses")
        << "pw"
        << "Y"
        << "pw"
        << "Y" << true << QStringList{u"警告！"_qs, u"严重警告！"_qs, u"清空失败："_qs} << 2 << 1;
}

// Arms the bank, queues the replies and the typing, double-clicks, and then compares messages,
// stored records, copies and lists with the row.
void TestBankClearing::sequence()
{
    QFETCH(QString, password);
    QFETCH(QString, firstReply);
    QFETCH(QString, typed);
    QFETCH(QString, lastReply);
    QFETCH(bool, refuse);
    QFETCH(QStringList, titles);
    QFETCH(int, records);
    QFETCH(int, copies);

    EditingFixture f;
    QVERIFY(f.makeBank(Rows));
    Program &p = f.start();
    if (!password.isEmpty())
        QVERIFY(LoginPassword::set(p.settings, password));
    // The trigger aborts the DELETE statement from inside SQLite, so it fails as a whole and both
    // records stay.
    if (refuse)
        QVERIFY(f.bank.execute(
            u"create trigger refuse before delete on 考题信息 begin select raise(abort, 'refused'); end"_qs));
    // A row is selected beforehand, so the check of 编辑框_题目 further down covers a clearing with a
    // question selected.
    f.clickQuestionRow(0);
    p.window.menuItem(u"系统/清空数据库"_qs)->trigger();
    // Arming has shown a message of its own; dropping it leaves only those of the clearing to
    // compare with titles.
    f.dialogs.shown.clear();
    // The replies are used in the order asked; an empty one is not queued, because its question
    // should not come up.
    for (const QString &reply : {firstReply, lastReply}) {
        if (!reply.isEmpty())
            f.dialogs.answers.append(reply == u"Y" ? MessageAnswer::Yes : MessageAnswer::No);
    }
    bool sawWindow = false;
    // The double click below does not return while the modal window is open, so the input has to
    // be scheduled before it. The timer fires in the window's own event loop.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<ClearDatabaseWindow *>(QApplication::activeModalWidget());
        if (!w)
            return;
        sawWindow = true;
        if (typed == u"<back>") {
            w->按钮2->click();
        } else {
            w->编辑框1->setText(typed);
            QTest::keyClick(w->编辑框1, Qt::Key_Return);
        }
    });

    QTest::mouseDClick(p.window.按钮4, Qt::LeftButton);

    QStringList shown;
    for (const auto &m : f.dialogs.shown)
        shown.append(m.title);
    QCOMPARE(shown, titles);
    // The password window may open only after Yes to the first question.
    QCOMPARE(sawWindow, firstReply == u"Y");
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(disarmed(p));
    QCOMPARE(int(f.stored().size()), records);
    // The bank as it was before the statement is kept, encrypted, beside it.
    const QStringList made = BankBackup::list(f.bankFile());
    QCOMPARE(made.size(), copies);
    if (copies == 1) {
        StatementChannel copy;
        QVERIFY(copy.open(made.first(), f.password()));
        // The copy must still hold both records even when the bank itself is now empty.
        QCOMPARE(copy.query(u"select count(*) from 考题信息"_qs).integer(1), qint64(Rows.size()));
    }
    // The lists show what the bank holds.
    QCOMPARE(p.lists.questions.rowCount(), records);
    QCOMPARE(p.lists.answers.rowCount(), records);
    if (records == 0) {
        QCOMPARE(p.window.编辑框_题目->text(), QString());
        // And a search finds nothing.
        p.window.编辑框_查询->setText(u"第一"_qs);
        p.search->runSearch();
        QCOMPARE(p.lists.questions.rowCount(), 0);
    }
}

void TestBankClearing::withoutACopyOnlyOnYes_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::newRow("no copy, stop") << false;
    QTest::newRow("no copy, go on") << true;
}

// When no copy could be made (and the user was asked), the bank is emptied only on Yes.
void TestBankClearing::withoutACopyOnlyOnYes()
{
    QFETCH(bool, goOn);
    EditingFixture f;
    QVERIFY(f.makeBank(Rows));
    Program &p = f.start();
    QStringList asked;
    // Replaces the program's copying step: it notes the operation it was called for and returns
    // the row's choice, with no copy made.
    p.backUpBeforeChange = [&](const QString &operation) {
        asked.append(operation);
        return goOn;
    };
    p.window.menuItem(u"系统/清空数据库"_qs)->trigger();
    // Both questions get Yes, so goOn alone decides whether the records go.
    f.dialogs.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    QTimer::singleShot(0, [&] {
        if (auto *w = qobject_cast<ClearDatabaseWindow *>(QApplication::activeModalWidget())) {
            // No login password is set in this test, so an empty entry passes.
            w->编辑框1->setText(QString());
            QTest::keyClick(w->编辑框1, Qt::Key_Return);
        }
    });
    QTest::mouseDClick(p.window.按钮4, Qt::LeftButton);
    // The step must run exactly once, and under this operation name.
    QCOMPARE(asked, QStringList{u"清空数据库"_qs});
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(disarmed(p));
    QCOMPARE(int(f.stored().size()), goOn ? 0 : 2);
    QCOMPARE(p.lists.questions.rowCount(), goOn ? 0 : 2);
}

// The tests create real widgets, which need the application object this macro sets up.
QTEST_MAIN(TestBankClearing)
#include "test_bank_clearing.moc"
