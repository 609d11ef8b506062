// "剪贴板查询" and "截图查询" in the running program: the switch and its setting, copied texts
// from elsewhere ranked (the program's own copies left alone), short texts searched as typed,
// the region picker, a recognised picture looked up, and the shortcut that cannot be taken.

#include "core/ocr/text_recognition.h"
#include "core/settings/settings_keys.h"
#include "gui/commands/commands.h"
#include "gui/lookup/question_lookup.h"
#include "gui/lookup/region_picker.h"
#include "gui/platform/qt_clipboard.h"
#include "gui/search/search_engine.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/result_list_view.h"
#include "gui/widgets/text_box.h"
#include "rendered_text.h"
#include "search/search_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

using namespace yz;

namespace {

const QStringList Questions = {
    QStringLiteral("勾股定理的内容是什么？"),
    QStringLiteral("圆的面积公式是什么？"),
    QStringLiteral("圆的周长公式是什么？"),
    QStringLiteral("牛顿第一定律的内容是什么？"),
    QStringLiteral("牛顿第二定律的公式是什么？"),
    QStringLiteral("串联电路中电流有什么特点？"),
    QStringLiteral("并联电路中电压有什么特点？"),
    QStringLiteral("下列关于光合作用的说法，正确的是（  ）"),
    QStringLiteral("什么是质数？"),
};

void copyFromElsewhere(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    SearchFixture::settle();
}

} // namespace

class TestQuestionLookup : public QObject {
    Q_OBJECT

    std::unique_ptr<SearchFixture> f;
    QtClipboard m_systemClipboard;

    Program &start()
    {
        f = std::make_unique<SearchFixture>();
        QList<SearchFixture::Row> rows;
        for (const QString &q : Questions)
            rows.append(SearchFixture::Row{q, QString(QStringLiteral("答案：") + q.left(4))});
        if (!f->makeBank(rows))
            qFatal("cannot make the bank");
        f->programClipboard = &m_systemClipboard;
        return f->start();
    }

    QString storedSwitch() const
    {
        namespace k = settings_keys;
        return f->program->settings.readValue(toQString(k::ClipboardLookup.section), toQString(k::ClipboardLookup.key));
    }

    static qint64 listedId(Program &p, int row)
    {
        return p.lists.questions.value(row);
    }

private slots:
    void cleanup() { f.reset(); }

    void switchIsOffUntilChosenAndStored()
    {
        Program &p = start();
        QVERIFY(!p.window.commands().isTicked(Command::ClipboardLookup));
        QVERIFY(!p.lookup->clipboardLookupIsOn());
        p.window.commands().trigger(Command::ClipboardLookup);
        QVERIFY(p.lookup->clipboardLookupIsOn());
        QCOMPARE(storedSwitch(), QStringLiteral("开"));
        p.window.commands().trigger(Command::ClipboardLookup);
        QVERIFY(!p.lookup->clipboardLookupIsOn());
        QCOMPARE(storedSwitch(), QStringLiteral("关"));
        // Start-up takes the stored choice.
        p.window.commands().trigger(Command::ClipboardLookup);
        f->program.reset();
        f->program = std::make_unique<Program>(
            Services{f->folder.folder(), &f->dialogs, &f->shell, &f->clock, &m_systemClipboard, f->desktopDir()});
        QVERIFY(f->program->lookup->clipboardLookupIsOn());
    }

    void copiedQuestionIsRankedAndShown()
    {
        Program &p = start();
        QVERIFY(!p.scan.mirror().isBuildingSimilar() && !p.scan.mirror().hasSimilarIndex());
        p.window.commands().trigger(Command::ClipboardLookup);
        // Switched on, the index is made ready before anything is copied.
        QVERIFY(p.scan.mirror().isBuildingSimilar() || p.scan.mirror().hasSimilarIndex());
        const QString copied = QStringLiteral("8. 下列关于光合作用的说法正确的是( )\nA. 只在白天进行  B. 产生二氧化碳\n"
                                              "C. 需要叶绿体  D. 不需要光");
        copyFromElsewhere(copied);
        QVERIFY(p.lists.questions.rowCount() > 0);
        QCOMPARE(listedId(p, 0), qint64(8));
        // The best one shown in full, as if its row had been chosen.
        QCOMPARE(p.window.编辑框_题目->text(), Questions.at(7));
        QCOMPARE(p.window.编辑框_查询->text(), copied.simplified());
        QCOMPARE(p.window.标签2->text(), countLabelText(p.lists.questions.rowCount()));
        // Every listed row shares something with the text; the answers follow the questions.
        QCOMPARE(p.lists.answers.rowCount(), p.lists.questions.rowCount());
    }

    void programsOwnCopiesAreIgnored()
    {
        Program &p = start();
        p.window.commands().trigger(Command::ClipboardLookup);
        copyFromElsewhere(QStringLiteral("圆的周长公式是什么"));
        QCOMPARE(listedId(p, 0), qint64(3));
        const int listed = p.lists.questions.rowCount();
        // "复制考题" copies the shown record through the program's clipboard.
        p.window.commands().trigger(Command::CopyQuestion);
        SearchFixture::settle();
        QVERIFY(QGuiApplication::clipboard()->text().contains(Questions.at(2)));
        m_systemClipboard.setText(QStringLiteral("牛顿第二定律的公式是什么"));
        SearchFixture::settle();
        QCOMPARE(listedId(p, 0), qint64(3));
        QCOMPARE(p.lists.questions.rowCount(), listed);
        // The same text copied by another program is looked up.
        copyFromElsewhere(QStringLiteral("牛顿第二定律的公式是什么"));
        QCOMPARE(listedId(p, 0), qint64(5));
    }

    // A bank large enough to build its pair index in the background: the lookup waits for it
    // with a busy pointer while the window goes on, and typing meanwhile takes its place.
    void lookupWaitsForTheIndex_data()
    {
        QTest::addColumn<bool>("typedMeanwhile");
        QTest::newRow("the lookup follows") << false;
        QTest::newRow("typing takes its place") << true;
    }

    void lookupWaitsForTheIndex()
    {
        QFETCH(bool, typedMeanwhile);
        Program &p = start();
        p.search->setKeywordLength(0);
        p.search->setBackgroundSimilarRows(1);
        const QString copied = QStringLiteral("圆的周长公式是什么呢");
        p.lookup->lookUp(copied);
        QVERIFY(p.search->isWaitingForSimilar());
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(p.window.编辑框_查询->text(), copied);
        if (typedMeanwhile) {
            p.window.编辑框_查询->clear();
            p.window.编辑框_查询->insert(QStringLiteral("定律"));
            QVERIFY(!p.search->isWaitingForSimilar());
        }
        SearchFixture::settle();
        QTRY_VERIFY(!p.search->isWaitingForSimilar());
        QVERIFY(!QGuiApplication::overrideCursor());
        if (typedMeanwhile) {
            QTRY_COMPARE(p.lists.questions.rowCount(), 2);
            QCOMPARE(listedId(p, 0), qint64(4));
        } else {
            QCOMPARE(listedId(p, 0), qint64(3));
            QCOMPARE(p.window.编辑框_题目->text(), Questions.at(2));
        }
    }

    void switchedOffCopiesAreIgnored()
    {
        Program &p = start();
        const int all = p.lists.questions.rowCount();
        copyFromElsewhere(QStringLiteral("牛顿第二定律的公式是什么"));
        QCOMPARE(p.lists.questions.rowCount(), all);
        QCOMPARE(listedId(p, 0), qint64(1));
        QVERIFY(p.window.编辑框_查询->text().isEmpty());
    }

    void shortTextIsSearchedAsTyped()
    {
        Program &p = start();
        p.search->setKeywordLength(6);
        p.window.commands().trigger(Command::ClipboardLookup);
        // Four GBK bytes, below the rule: the designed search, in the table's order.
        copyFromElsewhere(QStringLiteral("定律"));
        QCOMPARE(p.window.编辑框_查询->text(), QStringLiteral("定律"));
        QCOMPARE(p.lists.questions.rowCount(), 2);
        QCOMPARE(listedId(p, 0), qint64(4));
        QCOMPARE(listedId(p, 1), qint64(5));
    }

    void typingAfterALookupSearchesAsDesigned()
    {
        Program &p = start();
        p.search->setKeywordLength(0);
        p.window.commands().trigger(Command::ClipboardLookup);
        copyFromElsewhere(QStringLiteral("圆的周长公式是什么呢"));
        QCOMPARE(listedId(p, 0), qint64(3));
        p.window.编辑框_查询->clear();
        // Typed one character after the other, as an input method commits them.
        p.window.编辑框_查询->insert(QStringLiteral("公"));
        p.window.编辑框_查询->insert(QStringLiteral("式"));
        SearchFixture::settle();
        QCOMPARE(p.lists.questions.rowCount(), 3);
        QCOMPARE(listedId(p, 0), qint64(2));
    }

    void pickerHandsOverTheDraggedRegion()
    {
        QImage screen(400, 300, QImage::Format_RGB32);
        screen.fill(Qt::white);
        screen.setPixelColor(50, 40, Qt::red);
        auto *picker = new RegionPicker(screen, QRect(0, 0, 200, 150));
        QSignalSpy picked(picker, &RegionPicker::picked);
        picker->show();
        // Window points are half the picture's pixels.
        QTest::mousePress(picker, Qt::LeftButton, {}, QPoint(25, 20));
        QTest::mouseMove(picker, QPoint(60, 50));
        QTest::mouseRelease(picker, Qt::LeftButton, {}, QPoint(75, 60));
        QCOMPARE(picked.size(), 1);
        const QImage region = picked.at(0).at(0).value<QImage>();
        QCOMPARE(region.size(), QSize(100, 80));
        QCOMPARE(region.pixelColor(0, 0), QColor(Qt::red));
    }

    void escapeGivesUp()
    {
        QImage screen(200, 100, QImage::Format_RGB32);
        screen.fill(Qt::white);
        auto *picker = new RegionPicker(screen, QRect(0, 0, 200, 100));
        QSignalSpy picked(picker, &RegionPicker::picked);
        QSignalSpy cancelled(picker, &RegionPicker::cancelled);
        picker->show();
        // A slip of the hand picks nothing and leaves the picker open.
        QTest::mousePress(picker, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(picker, Qt::LeftButton, {}, QPoint(11, 11));
        QCOMPARE(picked.size(), 0);
        QTest::keyClick(picker, Qt::Key_Escape);
        QCOMPARE(cancelled.size(), 1);
        QCOMPARE(picked.size(), 0);
    }

    void recognisedRegionIsLookedUp()
    {
        if (!TextRecognizer::missingData().isEmpty())
            QSKIP("Tesseract data missing (install tesseract-ocr-chi-sim and tesseract-ocr-eng)");
        Program &p = start();
        p.search->setKeywordLength(0);
        const QString before = p.window.标签2->text();
        bool finished = false;
        QObject::connect(p.lookup.get(), &QuestionLookup::recognitionFinished, p.lookup.get(),
                         [&finished] { finished = true; });
        p.lookup->recognize(renderedText(QStringLiteral("6. 并联电路中电压有什么特点？")));
        // Busy while the picture is read off the window's thread.
        QVERIFY(p.lookup->isRecognizing());
        QVERIFY(p.window.标签2->text().contains(QStringLiteral("正在识别")));
        QVERIFY(QGuiApplication::overrideCursor() != nullptr);
        QVERIFY(p.window.标签2->text() != before);
        QVERIFY(QTest::qWaitFor([&finished] { return finished; }, 120000));
        QVERIFY(!p.lookup->isRecognizing());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY2(f->dialogs.shown.isEmpty(), qPrintable(f->dialogs.last().text));
        QVERIFY2(p.window.编辑框_查询->text().contains(QStringLiteral("并联电路")),
                 qPrintable(p.window.编辑框_查询->text()));
        QCOMPARE(listedId(p, 0), qint64(7));
        QCOMPARE(p.window.编辑框_题目->text(), Questions.at(6));
    }

    // Offscreen there is no desktop to take a key from: said once, and the item still works.
    void shortcutThatCannotBeTakenIsReportedOnce()
    {
        Program &p = start();
        p.lookup->registerShortcut();
        p.lookup->registerShortcut();
        QVERIFY(!p.lookup->shortcutIsRegistered());
        QCOMPARE(f->dialogs.shown.size(), 1);
        QVERIFY(f->dialogs.last().text.contains(QuestionLookup::shortcut().toString(QKeySequence::NativeText)));
        QVERIFY(f->dialogs.last().text.contains(QStringLiteral("截图查询")));
    }
};

QTEST_MAIN(TestQuestionLookup)
#include "test_question_lookup.moc"
