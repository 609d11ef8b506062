/*
 * Builds a fresh six-record bank for each test and checks how repeated questions are grouped,
 * ticked and deleted. A test begins with start(), because the program and the second bank
 * connection both live in m_f and do not exist before it. The window then comes from the program's
 * edit actions, records are ticked by ID, and the outcome is read from the window's groups, the
 * recorded message boxes, the main lists and the bank itself. Windows are locals of the test, so
 * they are gone before cleanup() destroys the program they came from.
 */
#include "editing/editing_fixture.h"

#include "core/store/bank_backup.h"
#include "gui/editing/duplicate_window.h"
#include "gui/editing/edit_actions.h"
#include "gui/widgets/clickable_label.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace yz;

namespace {

const MessageAnswer Yes = MessageAnswer::Yes;
const MessageAnswer No = MessageAnswer::No;

// Keeps the ascending ID order of stored(), so expected lists must be written in ascending order
// too.
QList<qint64> idsOf(const QList<EditingFixture::Stored> &stored)
{
    QList<qint64> ids;
    for (const EditingFixture::Stored &s : stored)
        ids.append(s.id);
    return ids;
}

} // namespace

class TestDuplicateWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<EditingFixture> m_f;

    // IDs 1 to 6: 1 and 3 the same question and answer, 4 and 5 the same question with
    // other answers, 2 and 6 alone.
    Program &start()
    {
        // The member keeps the fixture alive after start() returns; the returned reference is
        // valid until cleanup().
        m_f = std::make_unique<EditingFixture>();
        // Record 3 differs from 1 by a space, a full-width question mark and a full stop in the
        // answer; 5 differs from 4 by letter width, case and a space. They group only if such
        // differences are ignored.
        if (!m_f->makeBank({{u"牛顿第一定律"_qs, u"惯性"_qs},
                            {u"化学式"_qs, u"H2O"_qs},
                            {u"牛顿 第一定律？"_qs, u"惯性。"_qs},
                            {u"ＨＴＭＬ是什么"_qs, u"超文本"_qs},
                            {u"html 是什么"_qs, u"网页"_qs},
                            {u"牛顿第二定律"_qs, u"F=ma"_qs}}))
            qFatal("bank not made");
        return m_f->start();
    }

    // Passes through another text first, so the wanted text is a change even if the box already
    // holds it. Events run after each step so the list has followed before rows are counted.
    void search(Program &p, const QString &text)
    {
        p.window.编辑框_查询->setText(u"seed"_qs);
        EditingFixture::settle();
        p.window.编辑框_查询->setText(text);
        EditingFixture::settle();
    }

private slots:
    // Qt Test calls this after each test and each data row, also when a check failed and returned
    // early.
    void cleanup() { m_f.reset(); }

    void listsTheGroups()
    {
        Program &p = start();
        const std::unique_ptr<DuplicateWindow> window = p.editing->makeDuplicateWindow();
        QCOMPARE(window->windowTitle(), u"查找重复题目"_qs);
        // Records 2 and 6 repeat nothing and form no group; 6 differs from 1 in one character of
        // the question.
        QCOMPARE(window->groups().size(), 2);
        QCOMPARE(window->groups().at(0).records.size(), 2);
        QCOMPARE(window->groups().at(0).records.at(0).id, 1);
        QCOMPARE(window->groups().at(0).records.at(1).id, 3);
        // The answer is listed as stored, full stop included, although the group counts as having
        // equal answers.
        QCOMPARE(window->groups().at(0).records.at(1).answer, u"惯性。"_qs);
        QVERIFY(!window->groups().at(0).answersDiffer);
        QCOMPARE(window->groups().at(1).records.at(0).id, 4);
        QVERIFY(window->groups().at(1).answersDiffer);
        // What the user sees: a line per group with its records below it.
        QTreeWidget *tree = window->tree();
        // Group lines carry the remark about answers in column 2; the record lines below carry the
        // ID in column 0 and the answer in column 2.
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(1)->text(2), u"答案不同"_qs);
        QCOMPARE(tree->topLevelItem(1)->child(1)->text(0), u"5"_qs);
        QCOMPARE(tree->topLevelItem(1)->child(1)->text(2), u"网页"_qs);
        QVERIFY(m_f->dialogs.shown.isEmpty());
    }

    // A bank changed behind the in-memory copy is read itself.
    void readsTheBankWhenTheCopyIsBehind()
    {
        Program &p = start();
        QVERIFY(m_f->bank.execute(u"insert into 考题信息 (题目, 答案) values ('化学式！', 'H2O')"_qs));
        // Proves the precondition: the insert over the other connection has left the copy behind,
        // so the groups below cannot have come from it.
        QVERIFY(!p.scan.mirror().isFreshAt(p.scan.changeStamp()));
        const std::unique_ptr<DuplicateWindow> window = p.editing->makeDuplicateWindow();
        // Record 7 differs from 2 only by its exclamation mark. The groups are now 1 and 3, 2 and
        // 7, 4 and 5, in the order of their first records.
        QCOMPARE(window->groups().size(), 3);
        QCOMPARE(window->groups().at(1).records.at(0).id, 2);
        QCOMPARE(window->groups().at(1).records.at(1).id, 7);
    }

    void deleteTicked_data()
    {
        QTest::addColumn<QList<qint64>>("ticked");
        QTest::addColumn<QList<MessageAnswer>>("answers");
        QTest::addColumn<bool>("backUpGoesOn");
        QTest::addColumn<QList<qint64>>("left");
        QTest::addColumn<QString>("warned"); // a part of the confirmation
        const QList<qint64> all{1, 2, 3, 4, 5, 6};
        // One record of each group stays, so this confirmation gives just the number ticked.
        QTest::newRow("repeats and one more") << QList<qint64>{3, 5} << QList{Yes} << true << QList<qint64>{1, 2, 4, 6}
                                              << u"是否确定删除勾选的 2 条题目？"_qs;
        // With 4 and 5 both ticked no record of that question would remain, and the confirmation
        // counts such groups.
        QTest::newRow("a whole group") << QList<qint64>{4, 5} << QList{Yes} << true << QList<qint64>{1, 2, 3, 6}
                                       << u"其中 1 组的题目全部勾选了"_qs;
        QTest::newRow("declined") << QList<qint64>{3} << QList{No} << true << all << u"1 条"_qs;
        // The confirmation is answered Yes, yet the refused copy must still stop the whole batch.
        QTest::newRow("no copy, and No to going on") << QList<qint64>{3} << QList{Yes} << false << all << u"1 条"_qs;
    }
    // One confirmation for the batch, a copy of the bank first, each record through the
    // program's own delete, then the main lists and the window anew.
    void deleteTicked()
    {
        QFETCH(QList<qint64>, ticked);
        QFETCH(QList<MessageAnswer>, answers);
        QFETCH(bool, backUpGoesOn);
        QFETCH(QList<qint64>, left);
        QFETCH(QString, warned);
        Program &p = start();
        QStringList backUps;
        // Returning false means not going on without a copy. In the other rows the program's own
        // hook stays in place and makes the copy counted below.
        if (!backUpGoesOn)
            p.backUpBeforeChange = [&backUps](const QString &operation) {
                backUps.append(operation);
                return false;
            };
        // Narrows the main list to records 1, 3 and 6, so a list left alone (3 rows) can be told
        // from one loaded anew.
        search(p, u"牛顿"_qs);
        QCOMPARE(p.lists.questions.rowCount(), 3);
        const std::unique_ptr<DuplicateWindow> window = p.editing->makeDuplicateWindow();
        for (const qint64 id : ticked)
            QVERIFY(window->setTicked(id, true));
        QCOMPARE(window->tickedIds(), ticked);
        m_f->dialogs.answers = answers;
        window->deleteTicked();

        QCOMPARE(m_f->dialogs.shown.first().title, u"严重警告！"_qs);
        QVERIFY2(m_f->dialogs.shown.first().text.contains(warned), qPrintable(m_f->dialogs.shown.first().text));
        QCOMPARE(idsOf(m_f->stored()), left);
        const bool deleted = left.size() < 6;
        // A declined batch leaves no copy behind, so the question has to come before the copy.
        QCOMPARE(BankBackup::list(m_f->bankFile()).size(), deleted ? 1 : 0);
        QCOMPARE(backUps, backUpGoesOn ? QStringList() : QStringList{u"删除重复题目"_qs});
        if (!deleted) {
            QCOMPARE(p.lists.questions.rowCount(), 3); // the search still listed
            QCOMPARE(window->groups().size(), 2);
            return;
        }
        QCOMPARE(m_f->dialogs.last().text, u"已删除 %1 条题目。"_qs.arg(ticked.size()));
        // The whole bank listed again, from an in-memory copy that followed the deletes.
        QCOMPARE(p.lists.questions.rowCount(), int(left.size()));
        QCOMPARE(p.window.标签2->text(), u" 当前题目总共：%1 条"_qs.arg(left.size()));
        QVERIFY(p.scan.mirror().isFreshAt(p.scan.changeStamp()));
        search(p, u"是什么"_qs);
        // Only 4 and 5 contain this text: with 3 and 5 deleted one row is left, with 4 and 5
        // deleted none.
        QCOMPARE(p.lists.questions.rowCount(), int(std::count_if(left.cbegin(), left.cend(),
                                                                 [](qint64 id) { return id == 4 || id == 5; })));
        // A group survives only while both its records do: deleting 4 and 5 gives 1 + 0, deleting
        // 3 and 5 gives 0 + 0.
        const auto both = [&left](qint64 a, qint64 b) { return left.contains(a) && left.contains(b) ? 1 : 0; };
        QCOMPARE(window->groups().size(), both(1, 3) + both(4, 5));
        QVERIFY(window->tickedIds().isEmpty());
    }

    void nothingTicked()
    {
        Program &p = start();
        const std::unique_ptr<DuplicateWindow> window = p.editing->makeDuplicateWindow();
        window->deleteTicked();
        // The hint comes in place of the confirmation, so no answer has to be prepared.
        QCOMPARE(m_f->dialogs.shown.size(), 1);
        QCOMPARE(m_f->dialogs.last().text, u"请先勾选要删除的题目。"_qs);
        QCOMPARE(m_f->stored().size(), 6);
    }

    // The helper ticks all but the first of groups whose answers agree.
    void tickRepeats()
    {
        Program &p = start();
        const std::unique_ptr<DuplicateWindow> window = p.editing->makeDuplicateWindow();
        window->tickRepeats();
        // Records 4 and 5 have different answers, so neither is ticked; which one to keep is left
        // to the user.
        QCOMPARE(window->tickedIds(), QList<qint64>{3});
    }

    // The menu item at the end of 工具 opens the window.
    void menuItemOpensTheWindow()
    {
        Program &p = start();
        bool shown = false;
        // Armed before the trigger, because the check has to run from the event loop that is
        // active while the window is open. Accepting the window closes it and lets the trigger
        // return.
        QTimer::singleShot(0, [&shown] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<DuplicateWindow *>(w); d && d->isVisible()) {
                    shown = d->groups().size() == 2;
                    d->accept();
                }
            }
        });
        p.window.commands().trigger(Command::FindDuplicates);
        QVERIFY(shown);
    }
};

QTEST_MAIN(TestDuplicateWindow)
#include "test_duplicate_window.moc"
