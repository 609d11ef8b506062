#include "support/fakes.h"

#include <QTest>

using namespace yz;
using namespace yz::test;

// The doubles script what other tests rely on; a wrong default here would make those tests lie.
class FakesTest : public QObject {
    Q_OBJECT

private slots:
    void dialogsAnswerFromTheScript();
    void dialogsRecordFileRequests();
    void shellRecordsCalls();
    void clockAndClipboard();
};

void FakesTest::dialogsAnswerFromTheScript()
{
    ScriptedDialogs dialogs;
    // One answer for three boxes: the first question takes it and the second finds the queue
    // empty.
    dialogs.answers = {MessageAnswer::Yes};
    int seenWhileOpen = 0;
    dialogs.onMessage = [&](const ShownMessage &box) {
        // The box must already be recorded when the callback runs, so a test can inspect it as if
        // it were open.
        QCOMPARE(box.title, dialogs.shown.last().title);
        ++seenWhileOpen;
    };

    dialogs.inform(QStringLiteral("恭喜,创建成功！"), QStringLiteral("完成"));
    QVERIFY(dialogs.askYesNo(QStringLiteral("当真要关闭？"), QStringLiteral("关闭？")));
    QVERIFY(
        !dialogs.askYesNo(QStringLiteral("再问"), QStringLiteral("空的队列答否"), MessageIcon::Exclamation));

    QCOMPARE(seenWhileOpen, 3);
    QCOMPARE(dialogs.shown.size(), 3);
    QCOMPARE(dialogs.shown[0].icon, MessageIcon::Information);
    QCOMPARE(dialogs.shown[0].buttons, MessageButtons::Ok);
    // The second argument is the text; the title comes first.
    QCOMPARE(dialogs.shown[1].text, QStringLiteral("关闭？"));
    QCOMPARE(dialogs.shown[1].icon, MessageIcon::Question);
    QCOMPARE(dialogs.shown[1].buttons, MessageButtons::YesNo);
    QCOMPARE(dialogs.last().icon, MessageIcon::Exclamation);
    QVERIFY(dialogs.answers.isEmpty()); // the OK box took no answer
}

void FakesTest::dialogsRecordFileRequests()
{
    ScriptedDialogs dialogs;
    dialogs.fileNames = {QStringLiteral("/tmp/a.jpg")};
    const FileDialogRequest request{QStringLiteral("选择图片"), QStringLiteral("图片 (*.jpg)"),
                                    QStringLiteral("jpg"), QString(), QString()};

    // Takes the only scripted name, which leaves none for the save request.
    QCOMPARE(dialogs.openFileName(request), QStringLiteral("/tmp/a.jpg"));
    QVERIFY(dialogs.saveFileName(request).isEmpty()); // nothing scripted: cancelled

    QCOMPARE(dialogs.fileRequests.size(), 2);
    QCOMPARE(dialogs.fileRequests[0].kind, FileDialogKind::Open);
    QCOMPARE(dialogs.fileRequests[1].kind, FileDialogKind::Save);
    // A cancelled request is still recorded with its details.
    QCOMPARE(dialogs.fileRequests[1].request.defaultSuffix, QStringLiteral("jpg"));
}

void FakesTest::shellRecordsCalls()
{
    RecordingShell shell;
    // Succeeds without any setup, so true is the default result.
    QVERIFY(shell.openUrl(QStringLiteral("https://example.org/")));
    shell.result = false;
    QVERIFY(!shell.startDetached(QStringLiteral("/opt/ys"), {QStringLiteral("-x")}));
    QVERIFY(!shell.openDocument(QStringLiteral("/opt/gengxin.txt")));

    const QList<ShellCall> expected{
        {ShellAction::OpenUrl, QStringLiteral("https://example.org/"), {}},
        {ShellAction::StartDetached, QStringLiteral("/opt/ys"), {QStringLiteral("-x")}},
        {ShellAction::OpenDocument, QStringLiteral("/opt/gengxin.txt"), {}},
    };
    // Calls that returned false are recorded as well, in the order they were made.
    QVERIFY(shell.calls == expected);
}

void FakesTest::clockAndClipboard()
{
    FixedClock clock;
    const QDateTime sunday(QDate(2024, 6, 2), QTime(8, 0));
    clock.set(sunday);
    QCOMPARE(clock.now(), sunday);

    FakeClipboard clipboard;
    clipboard.setText(QStringLiteral("题目\r\n答案"));
    // The line break must come through as \r\n, unchanged.
    QCOMPARE(clipboard.text, QStringLiteral("题目\r\n答案"));
    QCOMPARE(clipboard.setCount, 1);
}

// Creates only a QCoreApplication, so the doubles have to work without a display.
QTEST_GUILESS_MAIN(FakesTest)
#include "fakes_test.moc"
