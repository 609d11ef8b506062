// The pinyin search in the window: the "多音字拼音" switch (menu, settings file, what it
// lists) and the matched part of each listed row that the lists draw.

#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "gui/search/match_delegate.h"
#include "gui/search/search_engine.h"
#include "gui/widgets/result_list_view.h"
#include "search_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <cstdlib>

using namespace yz;

Q_DECLARE_METATYPE(yz::SearchMode)

namespace {

QList<SearchFixture::Row> polyphoneRows()
{
    auto row = [](const char *question, const char *answer) {
        return SearchFixture::Row{QString::fromUtf8(question), QString::fromUtf8(answer)};
    };
    return {
        row("重庆在哪里", "西南"),        // 1: zq stored; cq, chongqing by readings
        row("春秋战国", "历史"),          // 2: cq stored
        row("今天\r\n重庆下雨", "天气"),  // 3: a line break before the match
        row("银行卡", "Bank card"),       // 4
        row("天气很好", "晴"),            // 5
    };
}

QList<qint64> listedIds(const Program &p)
{
    QList<qint64> ids;
    for (int i = 0; i < p.lists.questions.rowCount(); ++i)
        ids << p.lists.questions.value(i);
    return ids;
}

void search(Program &p, const QString &text)
{
    p.window.编辑框_查询->setText(QStringLiteral("seed"));
    SearchFixture::settle();
    p.window.编辑框_查询->setText(text);
    SearchFixture::settle();
}

QString storedSwitch(const SearchFixture &f)
{
    namespace k = settings_keys;
    return Settings(f.folder.folder()).readValue(toQString(k::AllReadings.section), toQString(k::AllReadings.key));
}

TextSpan spanOf(ResultListView *list, int row)
{
    const auto *delegate = qobject_cast<MatchDelegate *>(list->itemDelegate());
    return delegate ? delegate->shownSpanOf(list->model()->index(row, 0)) : TextSpan{-2, 0};
}

} // namespace

class TestPinyinSearch : public QObject {
    Q_OBJECT

private slots:
    void menuItemAfterTheTranslationMenu()
    {
        SearchFixture f;
        QVERIFY(f.makeBank({}));
        Program &p = f.start();
        QAction *item = p.window.menuItem(QStringLiteral("工具/多音字拼音"));
        QVERIFY(item);
        QVERIFY(item->isCheckable());
        QVERIFY(item->isChecked());
        QVERIFY(item->shortcut().isEmpty());
        QMenu *tools = p.window.menuItem(QStringLiteral("工具"))->menu();
        const QList<QAction *> actions = tools->actions();
        // After the designed items: a separator, this switch, then the items added after it.
        const qsizetype at = actions.indexOf(item);
        QCOMPARE(actions.mid(at + 1).size(), 3);
        QCOMPARE(actions.at(at + 1)->text(), QStringLiteral("查找重复题目"));
        QCOMPARE(actions.at(at + 2)->text(), QStringLiteral("剪贴板查询"));
        QCOMPARE(actions.at(at + 3)->text(), QStringLiteral("截图查询"));
        QVERIFY(actions.at(at - 1)->isSeparator());
        // The item before the separator is still the translation sub-menu.
        QCOMPARE(actions.at(at - 2)->text(), QStringLiteral("翻译答案"));
    }

    void switchListsAndIsStored()
    {
        SearchFixture f;
        QVERIFY(f.makeBank(polyphoneRows()));
        Program &p = f.start();
        p.search->setKeywordLength(0);
        p.window.menuItem(QStringLiteral("系统/拼音查询"))->trigger();
        SearchFixture::settle();
        QCOMPARE(p.search->pinyinMatch(), PinyinMatch::AllReadings);

        search(p, QStringLiteral("cq"));
        QCOMPARE(listedIds(p), (QList<qint64>{1, 2, 3}));
        search(p, QStringLiteral("chongqing"));
        QCOMPARE(listedIds(p), (QList<qint64>{1, 3}));

        // Off: exactly the stored initials' LIKE, and the lists follow at once.
        search(p, QStringLiteral("cq"));
        p.window.menuItem(QStringLiteral("工具/多音字拼音"))->trigger();
        SearchFixture::settle();
        QVERIFY(!p.window.menuItem(QStringLiteral("工具/多音字拼音"))->isChecked());
        QCOMPARE(listedIds(p), (QList<qint64>{2}));
        QCOMPARE(storedSwitch(f), toQString(settings_keys::AllReadingsOff));

        // The next start reads it back.
        f.program.reset();
        Program &again = f.start();
        QVERIFY(!again.window.menuItem(QStringLiteral("工具/多音字拼音"))->isChecked());
        QCOMPARE(again.search->pinyinMatch(), PinyinMatch::StoredInitials);
        again.window.menuItem(QStringLiteral("工具/多音字拼音"))->trigger();
        QCOMPARE(storedSwitch(f), toQString(settings_keys::AllReadingsOn));
    }

    // A switch the settings file cannot take still switches for this run, and the user is told
    // once that it was not stored.
    void switchThatCannotBeStoredIsReported()
    {
        SearchFixture f;
        QVERIFY(f.makeBank(polyphoneRows()));
        Program &p = f.start();
        const QString file = f.folder.folder().settingsFile();
        // A folder where the file should be: no write can replace it.
        QFile::remove(file);
        QVERIFY(QDir().mkdir(file));
        f.dialogs.shown.clear();

        p.window.menuItem(QStringLiteral("工具/多音字拼音"))->trigger();
        SearchFixture::settle();
        QCOMPARE(p.search->pinyinMatch(), PinyinMatch::StoredInitials);
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("保存设置："));
        QVERIFY(f.dialogs.last().text.contains(QDir::toNativeSeparators(file)));
        QCOMPARE(f.dialogs.last().icon, MessageIcon::Exclamation);

        // Once the file can be written again, switching back is stored and nothing is shown.
        QVERIFY(QDir().rmdir(file));
        p.window.menuItem(QStringLiteral("工具/多音字拼音"))->trigger();
        SearchFixture::settle();
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(storedSwitch(f), toQString(settings_keys::AllReadingsOn));
    }

    void staleCopyAsksTheBank()
    {
        SearchFixture f;
        QVERIFY(f.makeBank(polyphoneRows()));
        Program &p = f.start();
        p.search->setKeywordLength(0);
        p.window.menuItem(QStringLiteral("系统/拼音查询"))->trigger();
        p.scan.mirror().invalidate();
        search(p, QStringLiteral("cq"));
        QCOMPARE(listedIds(p), (QList<qint64>{1, 2, 3}));
    }

    void matchedPartOfEachRow_data()
    {
        QTest::addColumn<SearchMode>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("questionSpans"); // start, length per listed row
        QTest::addColumn<QList<int>>("answerSpans");
        // Row 3's question is shown with its "\r\n" as one space.
        QTest::newRow("pinyin, readings and stored")
            << SearchMode::Pinyin << QStringLiteral("cq") << QList<int>{0, 2, 0, 2, 3, 2} << QList<int>{-1, 0, -1, 0, -1, 0};
        QTest::newRow("pinyin, full")
            << SearchMode::Pinyin << QStringLiteral("chongqingxia") << QList<int>{3, 3} << QList<int>{-1, 0};
        QTest::newRow("pinyin, mixed")
            << SearchMode::Pinyin << QStringLiteral("银hang") << QList<int>{0, 2} << QList<int>{-1, 0};
        QTest::newRow("question")
            << SearchMode::Question << QStringLiteral("重庆") << QList<int>{0, 2, 3, 2} << QList<int>{-1, 0, -1, 0};
        QTest::newRow("question with a wildcard")
            << SearchMode::Question << QStringLiteral("天_很") << QList<int>{0, 3} << QList<int>{-1, 0};
        QTest::newRow("answers")
            << SearchMode::AnswersOnly << QStringLiteral("CARD") << QList<int>{-1, 0} << QList<int>{5, 4};
    }

    void matchedPartOfEachRow()
    {
        QFETCH(SearchMode, mode);
        QFETCH(QString, text);
        QFETCH(QList<int>, questionSpans);
        QFETCH(QList<int>, answerSpans);
        SearchFixture f;
        QVERIFY(f.makeBank(polyphoneRows()));
        Program &p = f.start();
        p.search->setKeywordLength(0);
        if (mode == SearchMode::Pinyin)
            p.window.menuItem(QStringLiteral("系统/拼音查询"))->trigger();
        else if (mode == SearchMode::AnswersOnly)
            p.window.menuItem(QStringLiteral("系统/搜索答案"))->trigger();
        search(p, text);
        QCOMPARE(p.lists.questions.rowCount(), questionSpans.size() / 2);
        for (int row = 0; row < p.lists.questions.rowCount(); ++row) {
            const TextSpan question = spanOf(p.window.列表框1, row);
            const TextSpan answer = spanOf(p.window.列表框2, row);
            QCOMPARE(question.start, qsizetype(questionSpans.at(2 * row)));
            QCOMPARE(question.length, qsizetype(questionSpans.at(2 * row + 1)));
            QCOMPARE(answer.start, qsizetype(answerSpans.at(2 * row)));
            QCOMPARE(answer.length, qsizetype(answerSpans.at(2 * row + 1)));
        }
        // A changed query leaves nothing marked until its own search has run.
        p.window.透明标签1->setText(QStringLiteral("1000"));
        p.window.编辑框_查询->setText(text + QStringLiteral("x"));
        QCOMPARE(spanOf(p.window.列表框1, 0).start, qsizetype(-1));
    }

    void matchedPartIsDrawnInItsBox()
    {
        SearchFixture f;
        QVERIFY(f.makeBank(polyphoneRows()));
        Program &p = f.start();
        p.search->setKeywordLength(0);
        p.window.menuItem(QStringLiteral("系统/拼音查询"))->trigger();
        search(p, QStringLiteral("cq"));
        ResultListView *list = p.window.列表框1;
        list->clearSelection();
        const QColor base = list->palette().color(QPalette::Active, QPalette::Base);
        const QColor box = MatchDelegate::boxColour(base);
        const QImage shot = list->viewport()->grab().toImage();
        int boxPixels = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x)
                boxPixels += shot.pixelColor(x, y).rgb() == box.rgb() ? 1 : 0;
        }
        QVERIFY(boxPixels > 0);
        // Readable on every colour of the palette: the box differs from the background and
        // its text from the box, by a wide margin of lightness.
        for (const PaletteColour &c : Palette) {
            const QColor background(c.red, c.green, c.blue);
            const QColor boxOn = MatchDelegate::boxColour(background);
            const QColor textOn = MatchDelegate::boxTextColour(background);
            QVERIFY(std::abs(boxOn.lightness() - background.lightness()) >= 60 || boxOn.hue() != background.hue());
            QVERIFY(std::abs(textOn.lightness() - boxOn.lightness()) >= 120);
        }
    }
};

QTEST_MAIN(TestPinyinSearch)
#include "test_pinyin_search.moc"
