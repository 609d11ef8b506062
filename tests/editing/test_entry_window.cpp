// The single-entry window: its controls, the mirroring into the main window, storing one entry
// after another through its own connection, its copy actions, and that only "退    出" leaves it.

#include "core/store/pinyin_initials.h"
#include "editing_fixture.h"
#include "gui/editing/edit_actions.h"
#include "gui/editing/entry_window.h"
#include "gui/search/record_browser.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/picture_box.h"
#include "gui/widgets/placeholder_picture.h"
#include "gui/widgets/text_box.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace yz;

namespace {

// Drives the single-entry window against a real bank of two records and checks what reaches the
// bank, the main window, the message boxes and the clipboard. OpenEntry makes the bank, starts the
// program and shows the window, and its type() and store() stand in for the user. Message replies
// and file choices are queued in the fixture before the click that uses them, and what was shown
// is read back afterwards. The tests build a fresh fixture for themselves, so the counts start
// from these two rows: a stored entry makes three, a refused one leaves two.
const QList<QPair<QString, QString>> TwoRows{
    {QStringLiteral("中国的首都"), QStringLiteral("北京")},
    {QStringLiteral("一加一"), QStringLiteral("二")},
};

// Compared as a whole with the main window's label, so the leading space and the space before 条
// count: 3 gives " 当前题目总共：3 条".
QString countLabel(int rows)
{
    return QStringLiteral(" 当前题目总共：") + QString::number(rows) + QStringLiteral(" 条");
}

// The window shown and active, as the menu item leaves it, but without a nested loop.
struct OpenEntry {
    // Declared before the window on purpose: members are destroyed in reverse order, so the window
    // goes first, while the fixture and the program it was made from still exist.
    EditingFixture f;
    Program *p = nullptr;
    std::unique_ptr<EntryWindow> entry;

    // Must be called first, inside QVERIFY: p and entry stay null when the bank cannot be made,
    // and the other helpers use entry without looking. It is also false when the window does not
    // get exposed in time.
    bool open()
    {
        if (!f.makeBank(TwoRows))
            return false;
        p = &f.start();
        entry = p->editing->makeEntryWindow();
        entry->show();
        // Keyboard focus belongs to the active window, so without this the focus checks and typed
        // keys would depend on the platform's window manager.
        QApplication::setActiveWindow(entry.get());
        return QTest::qWaitForWindowExposed(entry.get());
    }

    // Keys for ASCII text; Chinese text arrives as an input method delivers it, all at once.
    void type(TextBox *box, const QString &text) const
    {
        box->setFocus();
        // One character at or above 0x80 sends the whole text down the insert path, so "it's" is
        // typed key by key while a mixed text would arrive in one piece. Both paths write at the
        // cursor and add to what the box already holds.
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(box, text);
        else
            box->insertPlainText(text);
    }

    // Each character of replies answers one message box in turn, Y for yes and anything else for
    // no. The default confirms the single question asked before storing.
    void store(const QString &replies = QStringLiteral("Y"))
    {
        // The answers have to be queued before the click, because the click runs the whole storing
        // step, message boxes included, before it returns.
        for (const QChar c : replies)
            f.dialogs.answers.append(c == u'Y' ? MessageAnswer::Yes : MessageAnswer::No);
        QTest::mouseClick(entry->按钮1, Qt::LeftButton);
    }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one it is named after. The moc include at the end of the file is needed because this Q_OBJECT
// class lives in a .cpp.
class TestEntryWindow : public QObject {
    Q_OBJECT

private slots:
    void inventory_data();
    void inventory();
    void onlyExitLeaves();
    void openedModallyFromMenu();
    void mirrorsIntoMainWindow();
    void storesEntriesOneAfterAnother();
    void loadedPictureIsStored();
    void blankQuestionRefusedAfterConfirmation();
    void lineBreakAndQuotesKept();
    void refusedInsertIsReported();
    void lockedBankKeepsTheEntry();
    void copyActions_data();
    void copyActions();
    void clearButtons();
};

// The name is the object name the control is looked up by, and the place is relative to its
// parent. An empty text means the caption is not compared, as for 标签3, whose long text inventory()
// checks by itself.
void TestEntryWindow::inventory_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");

    QTest::newRow("标签1") << "标签1" << QRect(16, 32, 112, 64) << "题目：";
    QTest::newRow("编辑框1") << "编辑框1" << QRect(136, 8, 352, 90) << "";
    QTest::newRow("标签2") << "标签2" << QRect(16, 152, 112, 64) << "答案：";
    QTest::newRow("编辑框2") << "编辑框2" << QRect(136, 120, 352, 90) << "";
    QTest::newRow("图片框1") << "图片框1" << QRect(496, 8, 200, 200) << "";
    QTest::newRow("标签3") << "标签3" << QRect(8, 232, 408, 72) << "";
    QTest::newRow("按钮5") << "按钮5" << QRect(424, 224, 64, 24) << "清除内容";
    QTest::newRow("按钮4") << "按钮4" << QRect(496, 224, 64, 24) << "清除图片";
    QTest::newRow("按钮1") << "按钮1" << QRect(576, 224, 120, 88) << "录  入  题  库 ";
    QTest::newRow("按钮6") << "按钮6" << QRect(424, 256, 64, 24) << "全部清除";
    QTest::newRow("按钮3") << "按钮3" << QRect(496, 256, 64, 24) << "加入图片";
    QTest::newRow("按钮7") << "按钮7" << QRect(424, 288, 64, 24) << "复制内容";
    QTest::newRow("按钮2") << "按钮2" << QRect(496, 288, 64, 24) << "退    出";
}

void TestEntryWindow::inventory()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);

    // The window is built anew for each row, so the title, size and close button checks repeat
    // with every control.
    OpenEntry o;
    QVERIFY(o.open());
    QCOMPARE(o.entry->windowTitle(), QStringLiteral("手动录入单条题目和答案"));
    QCOMPARE(o.entry->size(), QSize(711, 354));
    QVERIFY(!(o.entry->windowFlags() & Qt::WindowCloseButtonHint));

    auto *control = o.entry->findChild<QWidget *>(name);
    // QVERIFY leaves the test on failure, so the pointer is not null in the lines below.
    QVERIFY(control);
    QCOMPARE(control->geometry(), place);
    if (auto *button = qobject_cast<QPushButton *>(control))
        QCOMPARE(button->text(), text);
    // The text test keeps 标签3, and any picture control that is itself a label, out of the caption
    // comparison.
    if (auto *label = qobject_cast<QLabel *>(control); label && !text.isEmpty())
        QCOMPARE(label->text(), text);
    // Only the heading and four sentences are required, so the wording between them may change
    // without breaking the test.
    if (name == u"标签3") {
        const QString instructions = o.entry->标签3->text();
        QVERIFY(instructions.startsWith(QStringLiteral("题库录入说明：\n")));
        for (const char16_t *sentence :
             {u"题库录入时禁止换行或回车键。", u"此功能只适合录入单条题目和答案的题库",
              u"题目中如果有图片的请先加入图片然后录入题库。", u"修改或删除功能请到软件主界面进行。"})
            QVERIFY(instructions.contains(QString::fromUtf16(sentence)));
    }
    // A fresh window shows the placeholder's own bytes, not an empty picture. The storing test
    // relies on this difference.
    if (name == u"图片框1")
        QCOMPARE(o.entry->图片框1->pictureBytes(), placeholderPictureBytes());
}

void TestEntryWindow::onlyExitLeaves()
{
    OpenEntry o;
    QVERIFY(o.open());
    // QDialog by itself turns Escape into a reject, and close() would hide the window, so both
    // have to be held back by the entry window.
    QTest::keyClick(o.entry->编辑框1, Qt::Key_Escape);
    QVERIFY(o.entry->isVisible());
    o.entry->close();
    QVERIFY(o.entry->isVisible());

    QTest::mouseClick(o.entry->按钮2, Qt::LeftButton);
    QVERIFY(!o.entry->isVisible());
    // Accepted shows that the window was left through the button's own path, since a reject would
    // have given Rejected.
    QCOMPARE(o.entry->result(), int(QDialog::Accepted));
}

void TestEntryWindow::openedModallyFromMenu()
{
    EditingFixture f;
    QVERIFY(f.makeBank(TwoRows));
    Program &p = f.start();
    QString title;
    bool modal = false;
    // Queued before the menu item is triggered, because trigger() blocks while the window is open.
    // The timer fires inside the window's own loop, reads what it needs and clicks the exit button
    // so that trigger() can return. If it finds no entry window, title and modal keep values that
    // fail the checks below.
    QTimer::singleShot(0, [&] {
        auto *entry = qobject_cast<EntryWindow *>(QApplication::activeModalWidget());
        if (!entry)
            return;
        title = entry->windowTitle();
        modal = entry->isModal();
        entry->按钮2->click();
    });

    p.window.menuItemByCaption(QStringLiteral("录单题库"))->trigger();

    // trigger() returned: the window ran its own loop and was left through "退    出".
    QCOMPARE(title, QStringLiteral("手动录入单条题目和答案"));
    QVERIFY(modal);
    // The window must be gone after use and not left as a hidden child, or each opening would add
    // another to the main window.
    QVERIFY(!p.window.findChild<EntryWindow *>());
}

void TestEntryWindow::mirrorsIntoMainWindow()
{
    OpenEntry o;
    QVERIFY(o.open());
    MainWindow &w = o.p->window;
    // Paired with the check after typing: the store button is not the default in an untouched
    // window and has become it once both boxes hold text.
    QVERIFY(!o.entry->按钮1->isDefault());

    o.type(o.entry->编辑框1, QStringLiteral("abc"));
    QCOMPARE(w.编辑框_题目->text(), QStringLiteral("abc"));
    o.type(o.entry->编辑框2, QStringLiteral("xyz"));
    QCOMPARE(w.编辑框_答案->text(), QStringLiteral("xyz"));
    QVERIFY(o.entry->按钮1->isDefault());

    // The focus was last put in the answer box by type(), so finding it in the question box
    // afterwards shows that the clear button moved it.
    QTest::mouseClick(o.entry->按钮5, Qt::LeftButton);
    QVERIFY(w.编辑框_题目->text().isEmpty());
    QVERIFY(w.编辑框_答案->text().isEmpty());
    QCOMPARE(o.entry->focusWidget(), o.entry->编辑框1);
}

void TestEntryWindow::storesEntriesOneAfterAnother()
{
    OpenEntry o;
    QVERIFY(o.open());
    MainWindow &w = o.p->window;
    QCOMPARE(w.标签2->text(), countLabel(2));

    // First entry, the placeholder still showing: stored without a picture.
    o.type(o.entry->编辑框1, QStringLiteral("第三题"));
    o.type(o.entry->编辑框2, QStringLiteral("第三答"));
    o.store();
    // A successful store shows the confirmation and nothing else. A second box here would mean an
    // error was reported.
    QCOMPARE(o.f.dialogs.shown.size(), 1);
    QCOMPARE(o.f.dialogs.shown.first().title, QStringLiteral("添加题目："));
    QList<EditingFixture::Stored> records = o.f.stored();
    QCOMPARE(records.size(), 3);
    QCOMPARE(records.last().question, QStringLiteral("第三题"));
    QCOMPARE(records.last().answer, QStringLiteral("第三答"));
    QCOMPARE(records.last().initials, pinyinInitials(QStringView(u"第三题")));
    // The placeholder was on screen when the entry was stored, so its bytes must have been
    // recognised and left out of the record.
    QVERIFY(records.last().picture.isEmpty());

    // Its own connection, on the bank file.
    QVERIFY(o.entry->外部数据库1.isOpen());
    QCOMPARE(o.entry->外部数据库1.file(), o.f.bankFile());

    // The main window lists the whole bank, on the new last row, one more counted.
    QCOMPARE(w.标签2->text(), countLabel(3));
    QCOMPARE(o.p->lists.questions.rowCount(), 3);
    // Rows count from 0, so the third record is row 2. Both lists must stand on the same row,
    // since a question and its answer are paired by position.
    QCOMPARE(w.列表框1->currentIndex().row(), 2);
    QCOMPARE(w.列表框2->currentIndex().row(), 2);
    QVERIFY(w.编辑框_题目->text().isEmpty());
    QVERIFY(w.图片框1->pictureBytes().isEmpty());

    // Ready for the next one.
    QVERIFY(o.entry->编辑框1->text().isEmpty());
    QVERIFY(o.entry->编辑框2->text().isEmpty());
    // After a store the picture is empty, not the placeholder again, so the next entry starts from
    // a different picture state than the first one did.
    QVERIFY(o.entry->图片框1->pictureBytes().isEmpty());
    QCOMPARE(o.entry->focusWidget(), o.entry->编辑框1);

    // Stored from the same window without reopening it, which shows that the first store left the
    // boxes, the connection and the lists usable.
    o.type(o.entry->编辑框1, QStringLiteral("第四题"));
    o.type(o.entry->编辑框2, QStringLiteral("第四答"));
    o.store();
    records = o.f.stored();
    QCOMPARE(records.size(), 4);
    QCOMPARE(records.last().question, QStringLiteral("第四题"));
    QCOMPARE(w.标签2->text(), countLabel(4));
    QCOMPARE(w.列表框1->currentIndex().row(), 3);
}

void TestEntryWindow::loadedPictureIsStored()
{
    OpenEntry o;
    QVERIFY(o.open());
    // The length is given because the text holds a zero byte: 21 characters before it, the zero,
    // and 11 after it make 33. Built from the bare literal, the array would stop at 21. The
    // content is no valid image, so only a byte-for-byte copy can pass.
    const QByteArray bytes("BM not quite a bitmap\0with a zero", 33);
    const QString file = o.f.folder.file(QStringLiteral("p.bmp"));
    {
        // The inner block closes the file, and so flushes it, before the window reads it.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Switched on so that the check after the cancelled choice can see it go off: asking for a
    // picture ends "always on top" even when no file is chosen.
    o.p->window.setAlwaysOnTop(true);

    // Cancelled first: nothing changes, the focus goes to the question box.
    QTest::mouseClick(o.entry->按钮3, Qt::LeftButton);
    QCOMPARE(o.entry->图片框1->pictureBytes(), placeholderPictureBytes());
    QVERIFY(!o.p->window.isAlwaysOnTop());
    QCOMPARE(o.entry->focusWidget(), o.entry->编辑框1);

    o.f.dialogs.fileNames = {file};
    QTest::mouseClick(o.entry->按钮3, Qt::LeftButton);
    // The cancelled request counts too, so the second click makes two.
    QCOMPARE(o.f.dialogs.fileRequests.size(), 2);
    QCOMPARE(o.f.dialogs.fileRequests.last().request.defaultSuffix, QStringLiteral("jpg"));
    QVERIFY(o.f.dialogs.fileRequests.last().request.filter.startsWith(
        QStringLiteral("图片文件（*.jpg,*.gif,*.bmp)")));
    QCOMPARE(o.entry->图片框1->pictureBytes(), bytes);
    QCOMPARE(o.p->window.图片框1->pictureBytes(), bytes);

    o.type(o.entry->编辑框1, QStringLiteral("有图"));
    o.type(o.entry->编辑框2, QStringLiteral("图"));
    o.store();
    // The bytes after the zero must survive the database as well, so the picture has to be stored
    // by length and not as a terminated string.
    QCOMPARE(o.f.stored().last().picture, bytes);
}

void TestEntryWindow::blankQuestionRefusedAfterConfirmation()
{
    OpenEntry o;
    QVERIFY(o.open());
    // Three spaces are not empty, yet they are refused as a question. The confirmation comes first
    // and shows them untrimmed, and the refusal follows only after the yes.
    o.type(o.entry->编辑框1, QStringLiteral("   "));
    o.type(o.entry->编辑框2, QStringLiteral("答"));
    o.store();

    QCOMPARE(o.f.dialogs.shown.size(), 2);
    QCOMPARE(o.f.dialogs.shown[0].icon, MessageIcon::Information);
    QCOMPARE(
        o.f.dialogs.shown[0].text,
        QStringLiteral("你确定真的要将这条\r\n\r\n题目：   \r\n答案：答\r\n\r\n添加到数据库吗？\r\n\r\n\r\n"
                       "友情提示：在录入题库的时候，为了避免鼠标误点到其他题目，\r\n"
                       "          您可以在菜单里面的【帮助】锁定列表或锁定搜索。"));
    QCOMPARE(o.f.dialogs.shown[1].title, QStringLiteral("错误："));
    QCOMPARE(o.f.dialogs.shown[1].text, QStringLiteral("您好象还没有输入题目吧？难道忘记了？请输入题目先。"));
    QCOMPARE(o.f.dialogs.shown[1].icon, MessageIcon::Stop);
    QCOMPARE(o.entry->focusWidget(), o.entry->编辑框1);
    QCOMPARE(o.f.stored().size(), 2);

    // Declined: nothing stored, nothing more asked.
    o.f.dialogs.shown.clear();
    // setText replaces the three spaces, while type() would have added to them. The answer box
    // still holds its text, so only the N stops this entry.
    o.entry->编辑框1->setText(QStringLiteral("题"));
    o.store(QStringLiteral("N"));
    QCOMPARE(o.f.dialogs.shown.size(), 1);
    QCOMPARE(o.f.stored().size(), 2);
    QCOMPARE(o.entry->编辑框1->text(), QStringLiteral("题"));
}

void TestEntryWindow::lineBreakAndQuotesKept()
{
    OpenEntry o;
    QVERIFY(o.open());
    o.type(o.entry->编辑框1, QStringLiteral("it's \"one\""));
    // The cursor is still at the end of the typed text, so Return opens a second line there and
    // the insert continues it. The break is stored as a carriage return and line feed.
    QTest::keyClick(o.entry->编辑框1, Qt::Key_Return);
    o.entry->编辑框1->insertPlainText(QStringLiteral("二行"));
    o.type(o.entry->编辑框2, QStringLiteral("'); delete from 考题信息; --"));
    o.store();
    const QList<EditingFixture::Stored> records = o.f.stored();
    // Two records and the new one make three, so the statement typed as an answer was stored as
    // text and not run.
    QCOMPARE(records.size(), 3);
    QCOMPARE(records.last().question, QStringLiteral("it's \"one\"\r\n二行"));
    QCOMPARE(records.last().answer, QStringLiteral("'); delete from 考题信息; --"));
}

void TestEntryWindow::refusedInsertIsReported()
{
    OpenEntry o;
    QVERIFY(o.open());
    // The trigger is created through the fixture's connection but belongs to the bank file, so it
    // also meets the insert made through the window's own connection. The abort undoes that one
    // insert and leaves the two records as they were.
    QVERIFY(o.f.bank.execute(QStringLiteral(
        "create trigger refuse before insert on 考题信息 begin select raise(abort, 'refused'); end")));
    o.type(o.entry->编辑框1, QStringLiteral("存不进"));
    o.type(o.entry->编辑框2, QStringLiteral("答"));
    o.store();

    // The confirmation and then the failure message. Only the first uses the queued yes.
    QCOMPARE(o.f.dialogs.shown.size(), 2);
    QCOMPARE(o.f.dialogs.last().title, QStringLiteral("添加失败："));
    QCOMPARE(o.f.dialogs.last().text, QStringLiteral("这条题目没有存入数据库，请稍后再试。"));
    QCOMPARE(o.f.dialogs.last().icon, MessageIcon::Stop);
    QCOMPARE(o.f.stored().size(), 2);
    QCOMPARE(o.p->lists.questions.rowCount(), 2);
    QCOMPARE(o.p->window.标签2->text(), countLabel(2));
    // Nothing typed is lost: the entry stays, and the main window mirrors it again.
    QCOMPARE(o.entry->编辑框1->text(), QStringLiteral("存不进"));
    QCOMPARE(o.entry->编辑框2->text(), QStringLiteral("答"));
    QCOMPARE(o.p->window.编辑框_题目->text(), QStringLiteral("存不进"));
    // No listed record stands for the refused entry, so a modify cannot write it over one.
    QCOMPARE(o.p->browser->selectedRow(), -1);
}

// Another copy of the program holds a write on the bank past the wait: the box says so and
// the entry stays; once the other lets go, the same press stores it.
void TestEntryWindow::lockedBankKeepsTheEntry()
{
    OpenEntry o;
    QVERIFY(o.open());
    StatementChannel other;
    QVERIFY(other.open(o.f.bankFile(), o.f.password()));
    // BEGIN IMMEDIATE takes SQLite's write lock at once, not at the first change, and keeps it
    // until the COMMIT below. Another connection's insert can then only wait and give up.
    QVERIFY(other.execute(QStringLiteral("BEGIN IMMEDIATE")));
    QVERIFY(other.execute(QStringLiteral("update 考题信息 set 答案 = '改' where ID = 1")));
    o.type(o.entry->编辑框1, QStringLiteral("被占用时录入"));
    o.type(o.entry->编辑框2, QStringLiteral("答"));
    // Returns only after the window's wait for the lock has run out, which makes this test slower
    // than the others.
    o.store();

    QCOMPARE(o.f.dialogs.shown.size(), 2);
    QCOMPARE(o.f.dialogs.last().title, QStringLiteral("添加失败："));
    QVERIFY(o.f.dialogs.last().text.startsWith(QStringLiteral("这条题目没有存入数据库，请稍后再试。\r\n\r\n题库正被其他程序")));
    QVERIFY(o.f.dialogs.last().text.contains(QStringLiteral("您输入的内容都还在")));
    QCOMPARE(o.entry->编辑框1->text(), QStringLiteral("被占用时录入"));
    QCOMPARE(o.entry->编辑框2->text(), QStringLiteral("答"));

    QVERIFY(other.execute(QStringLiteral("COMMIT")));
    o.f.dialogs.shown.clear();
    // Nothing is typed again: the entry kept in the boxes is what gets stored, and one box shown
    // instead of two means no failure was reported.
    o.store();
    QCOMPARE(o.f.dialogs.shown.size(), 1);
    QCOMPARE(o.f.stored().size(), 3);
    QCOMPARE(o.f.stored().last().question, QStringLiteral("被占用时录入"));
    QCOMPARE(o.entry->编辑框1->text(), QString());
}

// The button warns only when both boxes are empty, and otherwise copies both headings even if one
// part is missing. A double click looks at its own box alone, so an empty question warns although
// an answer is there.
void TestEntryWindow::copyActions_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("how");    // button, question double click, answer double click
    QTest::addColumn<QString>("copied"); // empty: nothing copied
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("both") << "问"
                          << "答"
                          << "button"
                          << "题目为：问\r\n答案为：答"
                          << "已复制："
                          << "题目为：问\r\n答案为：答";
    QTest::newRow("only an answer") << ""
                                    << "答"
                                    << "button"
                                    << "题目为：\r\n答案为：答"
                                    << "已复制："
                                    << "题目为：\r\n答案为：答";
    // A single space counts as content for copying, although a question of spaces is refused when
    // storing.
    QTest::newRow("only spaces") << " "
                                 << ""
                                 << "button"
                                 << "题目为： \r\n答案为："
                                 << "已复制："
                                 << "题目为： \r\n答案为：";
    QTest::newRow("nothing") << ""
                             << ""
                             << "button"
                             << ""
                             << "警告："
                             << "没有内容不能复制。";
    QTest::newRow("question double click") << "问"
                                           << "答"
                                           << "question"
                                           << "题目为：问"
                                           << "已复制："
                                           << "题目为：问";
    QTest::newRow("empty question double click") << ""
                                                 << "答"
                                                 << "question"
                                                 << ""
                                                 << "警告："
                                                 << "题目没有内容不能复制。";
    QTest::newRow("answer double click") << "问"
                                         << "答"
                                         << "answer"
                                         << "答案为：答"
                                         << "已复制："
                                         << "答案为：答";
    QTest::newRow("empty answer double click") << "问"
                                               << ""
                                               << "answer"
                                               << ""
                                               << "警告："
                                               << "答案没有内容不能复制。";
}

void TestEntryWindow::copyActions()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(QString, how);
    QFETCH(QString, copied);
    QFETCH(QString, title);
    QFETCH(QString, text);

    OpenEntry o;
    QVERIFY(o.open());
    o.entry->编辑框1->setText(question);
    o.entry->编辑框2->setText(answer);
    if (how == u"button") {
        QTest::mouseClick(o.entry->按钮7, Qt::LeftButton);
    } else {
        TextBox *box = how == u"question" ? o.entry->编辑框1 : o.entry->编辑框2;
        // The click goes to the viewport, because a scrolling text widget receives its mouse
        // events there and not on its frame.
        QTest::mouseDClick(box->viewport(), Qt::LeftButton);
    }

    QCOMPARE(o.f.clipboard.text, copied);
    // The count tells a warning that left the clipboard alone from one that wrote an empty text,
    // and it also catches a copy made twice.
    QCOMPARE(o.f.clipboard.setCount, copied.isEmpty() ? 0 : 1);
    QCOMPARE(o.f.dialogs.shown.size(), 1);
    QCOMPARE(o.f.dialogs.last().title, title);
    QCOMPARE(o.f.dialogs.last().text, text);
    QCOMPARE(o.f.dialogs.last().icon, copied.isEmpty() ? MessageIcon::Exclamation : MessageIcon::Information);
    QCOMPARE(o.f.dialogs.last().buttons, MessageButtons::Ok);
}

void TestEntryWindow::clearButtons()
{
    OpenEntry o;
    QVERIFY(o.open());
    MainWindow &w = o.p->window;
    const QByteArray picture("pic");
    // Puts both windows back into a filled state before each way of clearing. The main window's
    // picture is set directly, so that finding it empty later proves the clearing reached it. The
    // focus is parked on the exit button so that its return to the question box shows.
    const auto fill = [&] {
        o.entry->编辑框1->setText(QStringLiteral("q"));
        o.entry->编辑框2->setText(QStringLiteral("a"));
        o.entry->图片框1->setPictureBytes(picture);
        w.图片框1->setPictureBytes(picture);
        o.entry->按钮2->setFocus();
    };

    fill();
    // Clears the picture in both windows and must leave the typed text alone.
    QTest::mouseClick(o.entry->按钮4, Qt::LeftButton);
    QVERIFY(o.entry->图片框1->pictureBytes().isEmpty());
    QVERIFY(w.图片框1->pictureBytes().isEmpty());
    QCOMPARE(o.entry->编辑框1->text(), QStringLiteral("q"));
    QCOMPARE(o.entry->focusWidget(), o.entry->编辑框1);

    fill();
    // Clears the text and the picture together, in this window and in the main window.
    QTest::mouseClick(o.entry->按钮6, Qt::LeftButton);
    QVERIFY(o.entry->编辑框1->text().isEmpty());
    QVERIFY(o.entry->编辑框2->text().isEmpty());
    QVERIFY(w.编辑框_题目->text().isEmpty());
    QVERIFY(o.entry->图片框1->pictureBytes().isEmpty());
    QVERIFY(w.图片框1->pictureBytes().isEmpty());
    QCOMPARE(o.entry->focusWidget(), o.entry->编辑框1);

    fill();
    // Double-clicking the picture does the same as the clear-picture button, so the answer must
    // still be there.
    QTest::mouseDClick(o.entry->图片框1, Qt::LeftButton);
    QVERIFY(o.entry->图片框1->pictureBytes().isEmpty());
    QVERIFY(w.图片框1->pictureBytes().isEmpty());
    QCOMPARE(o.entry->编辑框2->text(), QStringLiteral("a"));
    // Covers all three ways at once, since the list was not emptied in between: clearing never
    // asks or reports.
    QVERIFY(o.f.dialogs.shown.isEmpty());
}

QTEST_MAIN(TestEntryWindow)
#include "test_entry_window.moc"
