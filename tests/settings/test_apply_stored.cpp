// Start-up application of the stored settings: which words count, under which section,
// and in what order the steps run. Real settings file, recording target.

#include "core/settings/settings.h"
#include "core/settings/settings_apply.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QStringList>
#include <QTest>

using namespace yz;

namespace {

// Checks which stored words make Settings::applyStored call a StoredSettingsTarget, and in which
// order. Tests that store something write it through Settings into a temporary program folder, run
// applyStored against a recorder and compare the full list of recorded calls, so an extra, missing
// or misplaced call fails. A word counts under its own section and key; elsewhere it leaves no
// call. The keyword-length label is set last even when its text is empty, so the expected lists
// end in a label entry. One test lets the recorder write words back and checks that the stored
// values stay the same.
class RecordingTarget final : public StoredSettingsTarget {
public:
    // One entry per call in the order received, as the step's name, a colon and the argument.
    // Order matters, since the tests compare the list as a whole.
    QStringList calls;
    // Like the real colour, size and keyword operations, optionally write the word back.
    const Settings *writeBack = nullptr;

    void applyInterfaceMode(bool simple) override
    {
        // The parentheses are needed: + binds tighter than ?:, so without them the joined text
        // would become the condition.
        calls << u"mode:"_qs + (simple ? u"simple"_qs : u"full"_qs);
    }
    void applyTranslation(bool on) override { calls << u"translation:"_qs + onOff(on); }
    void applyRecordTip(bool on) override { calls << u"tip:"_qs + onOff(on); }
    void applyColour(ColourTarget target, int colourIndex) override
    {
        // Both numbers count from 0. Purple for the answer box is recorded as colour:1:6.
        calls << u"colour:%1:%2"_qs.arg(int(target)).arg(colourIndex);
        if (writeBack) {
            // The word must come from the row of the same target, because the same colour is spelt
            // differently in each section. Target 1 with index 1 writes 黑色色, where target 0 would
            // write 黑色.
            const ColourTargetRow &row = colourRow(target);
            writeBack->writeValue(toQString(row.section), u"颜色"_qs,
                                  toQString(row.words[std::size_t(colourIndex)]));
        }
    }
    void applyFontSize(int sizeIndex) override
    {
        // The index counts down from the largest size: 0 is 初号, 8 is 四号 and 11 is 小五.
        calls << u"size:%1"_qs.arg(sizeIndex);
        if (writeBack)
            writeBack->writeValue(u"字体大小设置"_qs, u"字体"_qs,
                                  toQString(FontSizes[std::size_t(sizeIndex)].name));
    }
    void applyKeywordLength(int minimum) override
    {
        calls << u"keyword:%1"_qs.arg(minimum);
        if (writeBack)
            writeBack->writeValue(u"关键字的长度"_qs, u"长度"_qs, QString::number(minimum));
    }
    void applyEditMode(bool readOnly) override
    {
        calls << u"edit:"_qs + (readOnly ? u"readonly"_qs : u"write"_qs);
    }
    void applyEntryLock(bool locked) override { calls << u"entrylock:"_qs + onOff(locked); }
    // Records the text unchanged, so an empty one still leaves the entry "label:" and a call with
    // no text can be told from no call.
    void setKeywordLengthLabel(const QString &text) override { calls << u"label:"_qs + text; }

private:
    static QString onOff(bool on) { return on ? u"on"_qs : u"off"_qs; }
};

} // namespace

class TestApplyStored : public QObject {
    Q_OBJECT

private slots:
    void noFileAppliesNothing();
    void oneKey_data();
    void oneKey();
    void everyColourWordOfEveryRow();
    void stepsRunInOrder();
    void startUpKeepsUnknownKeys();
};

// With no file to read, the word steps are skipped and the label step still runs.
void TestApplyStored::noFileAppliesNothing()
{
    test::TempProgramFolder dir;
    QVERIFY(dir.isValid());
    Settings settings(dir.folder());
    RecordingTarget target;
    settings.applyStored(target);
    // Only the keyword-length label is set, to the empty text read.
    QCOMPARE(target.calls, QStringList{u"label:"_qs});
    // Applying settings reads and must not create the file as a side effect.
    QVERIFY(!QFile::exists(dir.folder().settingsFile()));
}

// Pairs accepted words with near misses: words of another key, another colour row, another
// language or a longer caption. A near miss has an empty expected list.
void TestApplyStored::oneKey_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected"); // calls before the final label call

    // Streams the cells in the order the columns were added above; QTest matches them by position
    // and type. The QStringList parameter lets a row give its calls as a braced list.
    auto row = [](const char *tag, const QString &section, const QString &key, const QString &value,
                  const QStringList &expected) { QTest::newRow(tag) << section << key << value << expected; };

    row("simple", u"界面模式"_qs, u"简约模式"_qs, u"是"_qs, {u"mode:simple"_qs});
    row("full", u"界面模式"_qs, u"简约模式"_qs, u"否"_qs, {u"mode:full"_qs});
    // 非 is the word for "no" under 禁止编辑, while this key uses 否.
    row("mode word of another key", u"界面模式"_qs, u"简约模式"_qs, u"非"_qs, {});
    row("translation on", u"开启翻译"_qs, u"开翻译"_qs, u"开"_qs, {u"translation:on"_qs});
    row("translation off", u"开启翻译"_qs, u"开翻译"_qs, u"关"_qs, {u"translation:off"_qs});
    row("translation other", u"开启翻译"_qs, u"开翻译"_qs, u"是"_qs, {});
    row("tip off", u"气泡提示"_qs, u"提示"_qs, u"假"_qs, {u"tip:off"_qs});
    row("tip on", u"气泡提示"_qs, u"提示"_qs, u"真"_qs, {u"tip:on"_qs});
    row("tip other", u"气泡提示"_qs, u"提示"_qs, u"否"_qs, {});
    row("answer box purple", u"编辑框答案背景颜色"_qs, u"颜色"_qs, u"紫色色"_qs, {u"colour:1:6"_qs});
    // The tag counts rows from 1. 紫色 is purple for the question box; the answer box needs 紫色色, as
    // in the row before.
    row("row 1 word under row 2", u"编辑框答案背景颜色"_qs, u"颜色"_qs, u"紫色"_qs, {});
    // 白 alone is white for 列表框答案字体颜色; this section spells it 是白.
    row("row 8 word under row 7", u"列表框题目字体颜色"_qs, u"颜色"_qs, u"白"_qs, {});
    row("english colour name", u"编辑框题目背景颜色"_qs, u"颜色"_qs, u"red"_qs, {});
    row("colour under another key", u"编辑框题目背景颜色"_qs, u"色"_qs, u"红色"_qs, {});
    row("size largest", u"字体大小设置"_qs, u"字体"_qs, u"初号"_qs, {u"size:0"_qs});
    row("size designed", u"字体大小设置"_qs, u"字体"_qs, u"四号"_qs, {u"size:8"_qs});
    row("size smallest", u"字体大小设置"_qs, u"字体"_qs, u"小五"_qs, {u"size:11"_qs});
    row("size in points", u"字体大小设置"_qs, u"字体"_qs, u"14"_qs, {});
    row("keyword 10", u"关键字的长度"_qs, u"长度"_qs, u"10"_qs, {u"keyword:10"_qs});
    row("keyword 0", u"关键字的长度"_qs, u"长度"_qs, u"0"_qs, {u"keyword:0"_qs});
    // 5 is not an accepted length, so no keyword call is expected, yet oneKey still expects
    // label:5.
    row("keyword 5", u"关键字的长度"_qs, u"长度"_qs, u"5"_qs, {});
    row("read-only", u"输入模式"_qs, u"模式"_qs, u"只读"_qs, {u"edit:readonly"_qs});
    row("write", u"输入模式"_qs, u"模式"_qs, u"写入"_qs, {u"edit:write"_qs});
    // The stored word has to match in full: a text that merely begins with 只读 does not count.
    row("edit other", u"输入模式"_qs, u"模式"_qs, u"只读方式"_qs, {});
    row("entry locked", u"禁止编辑"_qs, u"禁止"_qs, u"是"_qs, {u"entrylock:on"_qs});
    row("entry unlocked", u"禁止编辑"_qs, u"禁止"_qs, u"非"_qs, {u"entrylock:off"_qs});
    row("entry 否 is not a word here", u"禁止编辑"_qs, u"禁止"_qs, u"否"_qs, {});
}

// Stores one value, applies the file and expects the row's calls followed by the label call.
void TestApplyStored::oneKey()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);

    test::TempProgramFolder dir;
    Settings settings(dir.folder());
    settings.writeValue(section, key, value);
    // Reading the value back first separates a storage failure from a word that is not applied.
    QCOMPARE(settings.readValue(section, key), value);

    RecordingTarget target;
    settings.applyStored(target);
    // The label shows the raw stored length whether or not it is accepted. For the other keys no
    // length is stored, so the label text is empty.
    const QString label = section == u"关键字的长度"_qs && key == u"长度"_qs ? value : QString();
    QCOMPARE(target.calls, expected + QStringList{u"label:"_qs + label});
}

// Runs eight rounds over one file. Each round stores a colour for all eight rows, and over the
// rounds every row gets every colour once, 64 words in total.
void TestApplyStored::everyColourWordOfEveryRow()
{
    // The words as the colour table of the settings file has them, white ... orange.
    const QStringList sections{u"编辑框题目背景颜色"_qs, u"编辑框答案背景颜色"_qs, u"题目列表框背景颜色"_qs,
                               u"答案列表框背景颜色"_qs, u"编辑框题目字体颜色"_qs, u"编辑框答案字体颜色"_qs,
                               u"列表框题目字体颜色"_qs, u"列表框答案字体颜色"_qs};
    // The position in this list is the colour index expected in the calls, so the order must stay
    // as it is.
    const QStringList stems{u"白"_qs, u"黑"_qs, u"红"_qs, u"黄"_qs, u"绿"_qs, u"蓝"_qs, u"紫"_qs, u"橙"_qs};
    // Builds a row's spelling of a colour from its stem. For colour 6, rows 0 to 7 give 紫色, 紫色色,
    // 紫的, 紫紫, 色紫, 色色紫, 是紫 and 紫.
    auto word = [&](int row, int colour) -> QString {
        const QString s = stems.at(colour);
        switch (row) {
        case 0:
            return s + u"色"_qs;
        case 1:
            return s + u"色色"_qs;
        case 2:
            return s + u"的"_qs;
        case 3:
            return s + s;
        case 4:
            return u"色"_qs + s;
        case 5:
            return u"色色"_qs + s;
        case 6:
            return u"是"_qs + s;
        default:
            return s;
        }
    };

    test::TempProgramFolder dir;
    Settings settings(dir.folder());
    for (int colour = 0; colour < 8; ++colour) {
        QStringList expected;
        for (int row = 0; row < 8; ++row) {
            // A different colour per row, so a mix-up between rows shows.
            const int c = (colour + row) % 8;
            // In round 3, row 0 gets colour 3 and row 5 gets (3 + 5) % 8 = 0. The key from the
            // round before is overwritten, so no old colour remains.
            settings.writeValue(sections.at(row), u"颜色"_qs, word(row, c));
            expected << u"colour:%1:%2"_qs.arg(row).arg(c);
        }
        RecordingTarget target;
        settings.applyStored(target);
        QCOMPARE(target.calls, expected + QStringList{u"label:"_qs});
    }
}

// Stores ten words in mixed order and expects the fixed order of the steps: mode, translation,
// tip, colours by row, size, keyword length, edit mode, entry lock, label.
void TestApplyStored::stepsRunInOrder()
{
    test::TempProgramFolder dir;
    Settings settings(dir.folder());
    // Written in an order of its own, so the file's order cannot explain the result.
    settings.writeValue(u"禁止编辑"_qs, u"禁止"_qs, u"是"_qs);
    // The last colour row is written before rows 0 and 2, yet its call colour:7:7 must follow
    // theirs.
    settings.writeValue(u"列表框答案字体颜色"_qs, u"颜色"_qs, u"橙"_qs);
    settings.writeValue(u"输入模式"_qs, u"模式"_qs, u"只读"_qs);
    settings.writeValue(u"关键字的长度"_qs, u"长度"_qs, u"6"_qs);
    settings.writeValue(u"字体大小设置"_qs, u"字体"_qs, u"小二"_qs);
    settings.writeValue(u"编辑框题目背景颜色"_qs, u"颜色"_qs, u"白色"_qs);
    settings.writeValue(u"气泡提示"_qs, u"提示"_qs, u"假"_qs);
    settings.writeValue(u"开启翻译"_qs, u"开翻译"_qs, u"开"_qs);
    settings.writeValue(u"界面模式"_qs, u"简约模式"_qs, u"否"_qs);
    settings.writeValue(u"题目列表框背景颜色"_qs, u"颜色"_qs, u"蓝的"_qs);

    RecordingTarget target;
    settings.applyStored(target);
    const QStringList expected{
        u"mode:full"_qs,     u"translation:on"_qs, u"tip:off"_qs, u"colour:0:0"_qs,
        u"colour:2:5"_qs,    u"colour:7:7"_qs,     u"size:5"_qs,  u"keyword:6"_qs,
        u"edit:readonly"_qs, u"entrylock:on"_qs,   u"label:6"_qs,
    };
    QCOMPARE(target.calls, expected);
}

// Imitates a start at which operations store their word again, and checks that neither foreign
// keys nor unknown words are touched.
void TestApplyStored::startUpKeepsUnknownKeys()
{
    test::TempProgramFolder dir;
    Settings settings(dir.folder());
    settings.writeValue(u"用户自己的"_qs, u"备注"_qs, u"不要动"_qs);
    // An unknown word causes no call, so nothing is written back over it.
    settings.writeValue(u"编辑框题目背景颜色"_qs, u"颜色"_qs, u"red"_qs);
    settings.writeValue(u"编辑框答案背景颜色"_qs, u"颜色"_qs, u"黑色色"_qs);
    settings.writeValue(u"字体大小设置"_qs, u"字体"_qs, u"五号"_qs);
    settings.writeValue(u"关键字的长度"_qs, u"长度"_qs, u"8"_qs);

    RecordingTarget target;
    // Has to be set before applyStored runs. The settings object is declared before the target and
    // so outlives the pointer to it.
    target.writeBack = &settings; // the colour, size and keyword operations rewrite their keys
    settings.applyStored(target);
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(target.calls, (QStringList{u"colour:1:1"_qs, u"size:10"_qs, u"keyword:8"_qs, u"label:8"_qs}));

    QCOMPARE(settings.readValue(u"用户自己的"_qs, u"备注"_qs), u"不要动"_qs);
    QCOMPARE(settings.readValue(u"编辑框题目背景颜色"_qs, u"颜色"_qs), u"red"_qs);
    QCOMPARE(settings.readValue(u"编辑框答案背景颜色"_qs, u"颜色"_qs), u"黑色色"_qs);
    QCOMPARE(settings.readValue(u"字体大小设置"_qs, u"字体"_qs), u"五号"_qs);
    QCOMPARE(settings.readValue(u"关键字的长度"_qs, u"长度"_qs), u"8"_qs);
}

QTEST_GUILESS_MAIN(TestApplyStored)
#include "test_apply_stored.moc"
