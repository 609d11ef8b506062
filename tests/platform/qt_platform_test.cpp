/*
 * Drives the Qt versions of message boxes, file dialogs, clipboard and shell without a user. A
 * modal call blocks its caller, so each dialog test first queues a zero timer; it fires inside the
 * dialog's own event loop, notes what is shown and closes the dialog, and only then does the
 * blocked call return for the comparisons. Tools run in the background instead, and their results
 * arrive through a callback while the test keeps the event loop turning.
 */
#include "gui/platform/desktop_shell.h"
#include "gui/platform/qt_clipboard.h"
#include "gui/platform/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <optional>

using namespace yz;

namespace {

// Runs once the modal box of the calling code is up, reads it and presses one of its buttons.
struct BoxSeen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QStringList captions;
};

// Has to be called before the box is opened, since opening it blocks the caller. The pointer is
// kept until the timer fires, so the target must still exist then.
void answerNextBox(BoxSeen *seen, QMessageBox::StandardButton press)
{
    QTimer::singleShot(0, [seen, press] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->buttons = box->standardButtons();
        // Asks for the buttons in a fixed order, so the captions come out the same however the
        // desktop style arranges them. A button the box does not have is skipped.
        for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok}) {
            if (QAbstractButton *button = box->button(b))
                seen->captions.append(button->text());
        }
        // The click ends the modal loop and makes the waiting message() call return.
        box->button(press)->click();
    });
}

} // namespace

class QtPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void messageBox_data();
    void messageBox();
    void fileDialogSpeaksChinese_data();
    void fileDialogSpeaksChinese();
    void filterWithFullWidthParentheses_data();
    void filterWithFullWidthParentheses();
    void clipboardTakesText();
    void shellRefusesWhatItCannotOpen();
    void toolReportComesBackWhenItEnds();
};

// Enum values travel through the table as int and are cast back in the test. Each row pairs the
// program's icon and button set with the Qt icon and the answer expected for the pressed button.
void QtPlatformTest::messageBox_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("qtIcon");
    QTest::addColumn<int>("answer");

    QTest::newRow("question, yes") << int(MessageIcon::Question) << int(MessageButtons::YesNo)
                                   << int(QMessageBox::Yes) << int(QMessageBox::Question)
                                   << int(MessageAnswer::Yes);
    QTest::newRow("exclamation, no") << int(MessageIcon::Exclamation) << int(MessageButtons::YesNo)
                                     << int(QMessageBox::No) << int(QMessageBox::Warning)
                                     << int(MessageAnswer::No);
    QTest::newRow("information, ok") << int(MessageIcon::Information) << int(MessageButtons::Ok)
                                     << int(QMessageBox::Ok) << int(QMessageBox::Information)
                                     << int(MessageAnswer::Ok);
    QTest::newRow("stop, ok") << int(MessageIcon::Stop) << int(MessageButtons::Ok) << int(QMessageBox::Ok)
                              << int(QMessageBox::Critical) << int(MessageAnswer::Ok);
}

void QtPlatformTest::messageBox()
{
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(int, qtIcon);
    QFETCH(int, answer);

    QtDialogs dialogs;
    BoxSeen seen;
    answerNextBox(&seen, static_cast<QMessageBox::StandardButton>(press));
    const MessageAnswer result =
        dialogs.message(QStringLiteral("当真要关闭？"), QStringLiteral("第一行\r\n第二行"),
                        static_cast<MessageIcon>(icon), static_cast<MessageButtons>(buttons));

    QCOMPARE(result, static_cast<MessageAnswer>(answer));
    QCOMPARE(seen.title, QStringLiteral("当真要关闭？"));
    QCOMPARE(seen.text, QStringLiteral("第一行\r\n第二行"));
    QCOMPARE(int(seen.icon), qtIcon);
    // The explicit conversion gives both branches of the conditional the same flags type.
    const QMessageBox::StandardButtons expected =
        static_cast<MessageButtons>(buttons) == MessageButtons::YesNo
            ? (QMessageBox::Yes | QMessageBox::No)
            : QMessageBox::StandardButtons(QMessageBox::Ok);
    QCOMPARE(seen.buttons, expected);
    // Chinese captions, whatever translations the system has.
    const QStringList captions = static_cast<MessageButtons>(buttons) == MessageButtons::YesNo
                                     ? QStringList{QStringLiteral("是"), QStringLiteral("否")}
                                     : QStringList{QStringLiteral("确定")};
    QCOMPARE(seen.captions, captions);
}

void QtPlatformTest::fileDialogSpeaksChinese_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("accept");
    QTest::newRow("open") << false << QStringLiteral("打开");
    QTest::newRow("save") << true << QStringLiteral("保存");
}

void QtPlatformTest::fileDialogSpeaksChinese()
{
    QFETCH(bool, save);
    QFETCH(QString, accept);

    QtDialogs dialogs;
    QStringList labels;
    // Queued before the dialog opens. The lambda may refer to the local list because the call
    // below does not return until the dialog is closed.
    QTimer::singleShot(0, [&labels] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (auto label : {QFileDialog::Accept, QFileDialog::Reject, QFileDialog::FileName})
            labels.append(dialog->labelText(label));
        // Rejecting stands for the user cancelling, which must come back as an empty file name.
        dialog->reject();
    });
    FileDialogRequest request;
    request.filter = QStringLiteral("文本文件（*.txt）");
    const QString chosen = save ? dialogs.saveFileName(request) : dialogs.openFileName(request);

    QCOMPARE(chosen, QString());
    QCOMPARE(labels, (QStringList{accept, QStringLiteral("取消"), QStringLiteral("文件名：")}));
}

// Qt takes the patterns from ASCII parentheses. An entry that has only full-width ones keeps its
// label and gets an ASCII copy of the patterns appended; an entry already in Qt's form is left
// alone.
void QtPlatformTest::filterWithFullWidthParentheses_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");

    QTest::newRow("qt syntax kept") << QStringLiteral("文本文件 (*.txt)")
                                    << QStringLiteral("文本文件 (*.txt)");
    QTest::newRow("full-width") << QStringLiteral("图片文件（*.jpg *.gif *.bmp）")
                                << QStringLiteral("图片文件（*.jpg *.gif *.bmp） (*.jpg *.gif *.bmp)");
    // Entries are separated by ";;" and treated one by one: only the first needs the addition.
    QTest::newRow("two entries") << QStringLiteral("表格（*.xls）;;所有文件 (*)")
                                 << QStringLiteral("表格（*.xls） (*.xls);;所有文件 (*)");
    QTest::newRow("empty") << QString() << QString();
}

void QtPlatformTest::filterWithFullWidthParentheses()
{
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(QtDialogs::qtFilter(filter), qt);
}

void QtPlatformTest::clipboardTakesText()
{
    QtClipboard clipboard;
    clipboard.setText(QStringLiteral("题目：一\r\n答案：二"));
    // Reads back through Qt's own clipboard object; the CRLF must not be turned into a single line
    // feed.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("题目：一\r\n答案：二"));
}

void QtPlatformTest::shellRefusesWhatItCannotOpen()
{
    // Only requests that could not be carried out are tried here; real ones would open windows.
    DesktopShell shell;
    QVERIFY(!shell.openUrl(QStringLiteral("not a url at all")));
    QVERIFY(!shell.openUrl(QString()));
    QVERIFY(!shell.openDocument(QString()));
    QVERIFY(!shell.startDetached(QString()));
    QVERIFY(!shell.startDetached(QStringLiteral("/nonexistent/砚舟/ys")));
}

void QtPlatformTest::toolReportComesBackWhenItEnds()
{
    // A real program: what it printed on both channels and its exit code arrive once it has
    // ended, while the caller went on at once.
    DesktopShell shell;
    // Stays empty until the callback runs, which tells "not finished yet" apart from any real
    // outcome.
    std::optional<ToolOutcome> outcome;
    // The 0.2 second sleep keeps the shell running while the next line checks that runTool
    // returned without waiting.
    shell.runTool(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.2; echo 题目数量：2 条; echo 失败 >&2; exit 3")},
                  [&outcome](const ToolOutcome &o) { outcome = o; });
    QVERIFY(!outcome);
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 10000);
    QVERIFY(outcome->started);
    QCOMPARE(outcome->exitCode, 3);
    // Standard error is collected behind standard output in the same text, and the line feeds are
    // kept.
    QCOMPARE(outcome->output, QStringLiteral("题目数量：2 条\n失败\n"));

    // Emptied so that the wait below cannot be satisfied by the first result.
    outcome.reset();
    // A program that cannot be started also reports through the callback, with started false and
    // some text in the output.
    shell.runTool(QStringLiteral("/nonexistent/砚舟/ys"), {}, [&outcome](const ToolOutcome &o) { outcome = o; });
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 10000);
    QVERIFY(!outcome->started);
    QVERIFY(!outcome->output.isEmpty());
}

// Widgets need a QApplication, so this test uses QTEST_MAIN rather than the variant without a GUI.
QTEST_MAIN(QtPlatformTest)
#include "qt_platform_test.moc"
