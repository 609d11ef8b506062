// The stored settings applied to the main window at start: the steps that set controls
// directly, the hand-over to the menu operations, and the designed state when nothing
// is stored.

#include "core/platform/gbk.h"
#include "core/settings/settings.h"
#include "gui/app/area_controls.h"
#include "gui/app/main_window.h"
#include "gui/settings/stored_settings_target.h"
#include "support/temp_program_folder.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace yz;

namespace {

// Applies a real settings file to a real main window and compares its controls with the designed
// state. Stored words pass from Settings through MainWindowSettingsTarget, which moves the
// translation, tip, edit-mode, entry-lock and label controls itself and hands mode, colour, size
// and keyword length to four supplied operations. The tests read the controls into one value and
// compare it with the designed one, altered where a word should act, while a log records the
// operations. The window and the operations must exist before the target is built. Damaged files
// must leave the designed state and keep their other bytes on a later write.
struct Snapshot {
    // The item in the 系统 menu first, then its counterpart in 工具; both are expected to change
    // together.
    bool translationTicks[2];
    // Two items under 系统/翻译题目, then two under 工具/翻译答案. They are disabled by the stored word 关, not
    // by the ticks being off.
    bool translationItemsEnabled[4];
    bool tipItem, tipBox;
    bool readOnlyItem, writableItem, questionReadOnly, answerReadOnly;
    bool entryLockItem, questionEnabled, answerEnabled;
    QString keywordLabel;

    // Compares all members, arrays included. A new field joins the comparison by itself, but
    // snapshot() and designed() fill the struct by position and must be extended in the same
    // place.
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(const MainWindow &w)
{
    // Items are looked up by their captions joined with slashes, from the top menu down.
    auto checked = [&](const char16_t *path) { return w.menuItem(QString::fromUtf16(path))->isChecked(); };
    auto enabled = [&](const char16_t *path) { return w.menuItem(QString::fromUtf16(path))->isEnabled(); };
    return Snapshot{
        {checked(u"系统/翻译题目/开启翻译"), checked(u"工具/翻译答案/打开翻译")},
        {enabled(u"系统/翻译题目/语音阅读"), enabled(u"系统/翻译题目/文本提示"),
         enabled(u"工具/翻译答案/阅读出来"), enabled(u"工具/翻译答案/文本显示")},
        checked(u"系统/气泡提示"),
        w.选择框6->isChecked(),
        checked(u"帮助/锁定编辑/只读方式"),
        checked(u"帮助/锁定编辑/可以写入"),
        w.编辑框_题目->isReadOnly(),
        w.编辑框_答案->isReadOnly(),
        checked(u"帮助/锁定编辑/锁定录入"),
        w.编辑框_题目->isEnabled(),
        w.编辑框_答案->isEnabled(),
        w.透明标签1->text(),
    };
}

// Which change of the designed state a stored value should bring.
enum Change {
    None,
    // Ticks both translation items; the four reading and text items stay enabled as designed.
    TranslationOn,
    // Disables the four reading and text items; the ticks end up off.
    TranslationOff,
    TipOff,
    // Ends in the designed state, so the test has to move the controls away from it first.
    TipOn,
    ReadOnly,
    Writable,
    Locked,
    Unlocked,
    // Changes the label text alone, for a length that is stored but not accepted.
    Label
};

// The state a fresh window is designed with.
Snapshot designed()
{
    // By position: ticks off, four items enabled, tip item and box on, writable ticked, both boxes
    // editable, entry lock off, both boxes enabled, label empty.
    return Snapshot{
        {false, false}, {true, true, true, true}, true, true, false, true, false, false, false, true, true,
        QString()};
}

// Logs what reaches the four operations, so a test can check both what was handed over and that
// nothing was.
struct Calls {
    QStringList log;
    // The functions hold a pointer to this object, so it must outlive the target that calls them;
    // the tests declare it first.
    StoredSettingsOperations operations()
    {
        // The order is positional: mode, colour, size, keyword length. The bool goes through arg()
        // as a number, so simple mode is logged as mode:1.
        return StoredSettingsOperations{
            [this](bool simple) { log << u"mode:%1"_qs.arg(simple); },
            [this](ColourTarget t, int c) { log << u"colour:%1:%2"_qs.arg(int(t)).arg(c); },
            [this](int size) { log << u"size:%1"_qs.arg(size); },
            [this](int minimum) { log << u"keyword:%1"_qs.arg(minimum); },
        };
    }
};

} // namespace

class TestApplyStoredWindow : public QObject {
    Q_OBJECT

private slots:
    void noFileKeepsTheDesignedState();
    void directSteps_data();
    void directSteps();
    void directStepsWriteNothingAndRaiseNoHandlers();
    void operationsAreHandedOver();
    void missingOperationsChangeNothing();
    void damagedFileKeepsTheDesignedState_data();
    void damagedFileKeepsTheDesignedState();
};

// Checks the fresh window against designed() before applying, which also proves the baseline the
// other tests build on.
void TestApplyStoredWindow::noFileKeepsTheDesignedState()
{
    test::TempProgramFolder dir;
    Settings settings(dir.folder());
    MainWindow w;
    QCOMPARE(snapshot(w), designed());
    Calls calls;
    MainWindowSettingsTarget target(storedSettingsControls(w), w.commands(), calls.operations());
    settings.applyStored(target);
    QCOMPARE(snapshot(w), designed());
    QVERIFY(calls.log.isEmpty());
    QVERIFY(!QFile::exists(dir.folder().settingsFile()));
}

void TestApplyStoredWindow::directSteps_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("change"); // which change of the designed state is expected

    QTest::newRow("开") << u"开启翻译"_qs << u"开翻译"_qs << u"开"_qs << int(TranslationOn);
    QTest::newRow("关") << u"开启翻译"_qs << u"开翻译"_qs << u"关"_qs << int(TranslationOff);
    QTest::newRow("假") << u"气泡提示"_qs << u"提示"_qs << u"假"_qs << int(TipOff);
    QTest::newRow("真") << u"气泡提示"_qs << u"提示"_qs << u"真"_qs << int(TipOn);
    QTest::newRow("只读") << u"输入模式"_qs << u"模式"_qs << u"只读"_qs << int(ReadOnly);
    QTest::newRow("写入") << u"输入模式"_qs << u"模式"_qs << u"写入"_qs << int(Writable);
    QTest::newRow("是 locks") << u"禁止编辑"_qs << u"禁止"_qs << u"是"_qs << int(Locked);
    QTest::newRow("非 unlocks") << u"禁止编辑"_qs << u"禁止"_qs << u"非"_qs << int(Unlocked);
    // Here 否 has no meaning, because unlocking is spelt 非.
    QTest::newRow("否 is ignored") << u"禁止编辑"_qs << u"禁止"_qs << u"否"_qs << int(None);
    QTest::newRow("word of row 1 under row 2")
        << u"编辑框答案背景颜色"_qs << u"颜色"_qs << u"紫色"_qs << int(None);
    // 3 is not an accepted length: the label shows it, but the keyword operation must not be
    // called.
    QTest::newRow("unknown keyword length") << u"关键字的长度"_qs << u"长度"_qs << u"3"_qs << int(Label);
}

// Applies one stored value and compares the whole snapshot, so a step that moves a control it
// should leave alone fails too.
void TestApplyStoredWindow::directSteps()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, change);

    test::TempProgramFolder dir;
    Settings settings(dir.folder());
    settings.writeValue(section, key, value);

    MainWindow w;
    Calls calls;
    MainWindowSettingsTarget target(storedSettingsControls(w), w.commands(), calls.operations());
    // The opposite state first, so that the step visibly moves the controls.
    if (change == TranslationOff)
        target.applyTranslation(true);
    // The tip is on by design. Without switching it off here, the row for 真 would pass even if the
    // step did nothing.
    if (change == TipOn)
        target.applyRecordTip(false);
    if (change == Writable)
        target.applyEditMode(true);
    // Locks the boxes first, so that 非 has something to undo.
    if (change == Unlocked)
        target.applyEntryLock(true);
    settings.applyStored(target);

    // Starts from the designed state and alters just what the word should change.
    Snapshot expected = designed();
    switch (Change(change)) {
    case TranslationOn:
        expected.translationTicks[0] = expected.translationTicks[1] = true;
        break;
    case TranslationOff:
        // The translation was switched on beforehand, so the ticks must return to off, their
        // designed value, while all four items become disabled.
        std::fill(std::begin(expected.translationItemsEnabled), std::end(expected.translationItemsEnabled),
                  false);
        break;
    case TipOff:
        expected.tipItem = expected.tipBox = false;
        break;
    case ReadOnly:
        // The two mode items act as a pair: ticking one clears the other.
        expected.readOnlyItem = true;
        expected.writableItem = false;
        expected.questionReadOnly = expected.answerReadOnly = true;
        break;
    case Locked:
        expected.entryLockItem = true;
        expected.questionEnabled = expected.answerEnabled = false;
        break;
    case Label:
        expected.keywordLabel = value;
        break;
    // None, TipOn, Writable and Unlocked arrive here, since their expected result is the designed
    // state itself.
    default:
        break;
    }
    QCOMPARE(snapshot(w), expected);
    QVERIFY(calls.log.isEmpty());
}

// The steps that set controls directly must neither store anything nor set off the handlers a
// user's click would, which could write to the file or show messages.
void TestApplyStoredWindow::directStepsWriteNothingAndRaiseNoHandlers()
{
    test::TempProgramFolder dir;
    Settings settings(dir.folder());
    settings.writeValue(u"开启翻译"_qs, u"开翻译"_qs, u"开"_qs);
    settings.writeValue(u"气泡提示"_qs, u"提示"_qs, u"假"_qs);
    settings.writeValue(u"输入模式"_qs, u"模式"_qs, u"只读"_qs);
    settings.writeValue(u"禁止编辑"_qs, u"禁止"_qs, u"是"_qs);
    QFile file(dir.folder().settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // Closed here because the same QFile is opened again at the end; opening an object that is
    // still open fails.
    file.close();

    MainWindow w;
    // The spies must be attached before applying. QAction and QCheckBox emit toggled even when
    // code changes the tick, so a count of zero together with a moved control means the change was
    // made silently.
    QSignalSpy tipItem(w.menuItem(u"系统/气泡提示"_qs), &QAction::toggled);
    QSignalSpy tipBox(w.选择框6, &QCheckBox::toggled);
    QSignalSpy translation(w.menuItem(u"系统/翻译题目/开启翻译"_qs), &QAction::triggered);
    MainWindowSettingsTarget target(storedSettingsControls(w), w.commands(), {});
    settings.applyStored(target);

    // Proves that the steps ran; without it the zero counts below would say nothing.
    QVERIFY(!w.选择框6->isChecked());
    QVERIFY(w.menuItem(u"系统/翻译题目/开启翻译"_qs)->isChecked());
    QCOMPARE(tipItem.count(), 0);
    QCOMPARE(tipBox.count(), 0);
    QCOMPARE(translation.count(), 0);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// Words for mode, colours, size and keyword length must reach the operations already turned into
// numbers, in the order of the steps.
void TestApplyStoredWindow::operationsAreHandedOver()
{
    test::TempProgramFolder dir;
    Settings settings(dir.folder());
    settings.writeValue(u"界面模式"_qs, u"简约模式"_qs, u"是"_qs);
    settings.writeValue(u"答案列表框背景颜色"_qs, u"颜色"_qs, u"橙橙"_qs);
    // Row 4 puts 色 before the stem, so 色蓝 is blue, index 5, and is logged as colour:4:5.
    settings.writeValue(u"编辑框题目字体颜色"_qs, u"颜色"_qs, u"色蓝"_qs);
    settings.writeValue(u"字体大小设置"_qs, u"字体"_qs, u"小一"_qs);
    settings.writeValue(u"关键字的长度"_qs, u"长度"_qs, u"10"_qs);

    MainWindow w;
    Calls calls;
    MainWindowSettingsTarget target(storedSettingsControls(w), w.commands(), calls.operations());
    settings.applyStored(target);
    QCOMPARE(calls.log,
             (QStringList{u"mode:1"_qs, u"colour:3:7"_qs, u"colour:4:5"_qs, u"size:3"_qs, u"keyword:10"_qs}));
    // The label is set by the target itself, in addition to the keyword operation.
    QCOMPARE(w.透明标签1->text(), u"10"_qs);
}

// A target built with empty operations must skip valid words for mode, colour and size without
// failing.
void TestApplyStoredWindow::missingOperationsChangeNothing()
{
    test::TempProgramFolder dir;
    Settings settings(dir.folder());
    settings.writeValue(u"界面模式"_qs, u"简约模式"_qs, u"否"_qs);
    settings.writeValue(u"编辑框题目背景颜色"_qs, u"颜色"_qs, u"白色"_qs);
    settings.writeValue(u"字体大小设置"_qs, u"字体"_qs, u"初号"_qs);

    MainWindow w;
    MainWindowSettingsTarget target(storedSettingsControls(w), w.commands(), {});
    settings.applyStored(target);
    QCOMPARE(snapshot(w), designed());
    // 四号 is the designed size and keeps its tick, although 初号 is stored.
    QCOMPARE(w.menuItem(u"风格/全局字体大小/四号"_qs)->isChecked(), true);
    QCOMPARE(w.menuItem(u"风格/背景颜色/题目编辑框/白色"_qs)->isChecked(), false);
}

// Starts a full widget application, which the main window needs. The two functions defined further
// down still belong to the run, as the class declares them as slots above.
QTEST_MAIN(TestApplyStoredWindow)
#include "test_apply_stored_window.moc"

void TestApplyStoredWindow::damagedFileKeepsTheDesignedState_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("afterWrite"); // the whole file after one write of 输入模式

    // What a write adds when the section does not exist yet: the header and the key, each ended by
    // CR LF.
    const QByteArray written = gbk::encode(u"[输入模式]\r\n模式=只读\r\n"_qs);
    // Values that are not GBK under the keys start-up reads, and a key of the user's.
    const QByteArray invalid = gbk::encode(u"[界面模式]\r\n简约模式="_qs) + "\x81\x20\r\n" +
                               gbk::encode(u"[输入模式]\r\n模式="_qs) + "\xff\xfe" +
                               gbk::encode(u"\r\n[禁止编辑]\r\n禁止=\r\n"_qs) + "\x80\x80" +
                               gbk::encode(u"\r\n[用户]\r\n自己的=留着\r\n"_qs);
    QByteArray invalidAfter = invalid;
    // The section exists in this file, so the value is replaced in place. The two bad bytes are
    // part of the search text because 模式= also occurs inside 简约模式=, which must stay untouched.
    invalidAfter.replace(QByteArray(gbk::encode(u"模式="_qs) + "\xff\xfe"), gbk::encode(u"模式=只读"_qs));
    QTest::newRow("invalid GBK") << invalid << invalidAfter;

    QByteArray binary(8192, '\0');
    // The fixed start value gives the same bytes on every run, so a failure can be repeated.
    quint32 state = 99;
    for (char &byte : binary) {
        // The unsigned 32-bit product wraps around by definition; the top eight bits of the state
        // become the byte.
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
        if (byte == '\n')
            byte = '\0'; // one line of binary: the written key goes after it
    }
    // The binary data ends without a line break, so the write has to add one before the new
    // section. The next row already ends in CR LF and gets none.
    QTest::newRow("binary") << binary << binary + "\r\n" + written;
    const QByteArray huge = QByteArray(100 * 1024 * 1024, 'x') + "\r\n";
    QTest::newRow("100 MB line") << huge << huge + written;
}

// A settings file that is damaged, binary or absurdly long starts the window in its designed
// state, and the next setting written keeps every other byte of it.
void TestApplyStoredWindow::damagedFileKeepsTheDesignedState()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, afterWrite);
    test::TempProgramFolder dir;
    const QString path = dir.folder().settingsFile();
    {
        // The inner scope closes the file, so its bytes are on disk before Settings reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    Settings settings(dir.folder());
    MainWindow w;
    Calls calls;
    MainWindowSettingsTarget target(storedSettingsControls(w), w.commands(), calls.operations());
    settings.applyStored(target);
    QCOMPARE(snapshot(w), designed());
    QVERIFY(calls.log.isEmpty());

    // The first row finds the section and changes its value; the other two get the section added
    // at the end.
    settings.writeValue(u"输入模式"_qs, u"模式"_qs, u"只读"_qs);
    QCOMPARE(settings.readValue(u"输入模式"_qs, u"模式"_qs), u"只读"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == afterWrite);
}
