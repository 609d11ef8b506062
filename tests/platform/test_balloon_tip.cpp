/*
 * Drives a balloon tip through real widgets and events: tool tip events, key presses, mouse clicks
 * and a timeout. Hover tips end up in the application-wide QToolTip, while popUp fills a text
 * browser in a balloon window of its own. That browser's document, geometry and anchors are read
 * back to check what the markup became. Each test builds its own tip, so nothing but the shared
 * tool tip can carry over from one test to the next.
 */
#include "core/platform/tip_markup.h"
#include "gui/platform/balloon_tip.h"

#include <QHelpEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

// The attribute values are unquoted and the gaps between links are runs of two or three spaces,
// because both have to survive conversion. Several tests find their click point by the visible
// labels in this text, so a label changed here must be changed there too.
const QString kRecordTip =
    u"<b>【题目列表】</b>   <a event=阅题>阅读题目</a>  <a event=阅全>阅读全题</a>  <a "
    u"event=关闭>关闭气泡提示</a>"
    u"<br><br><font color=green>题目：1+1=?</font><br><hr color=red><br><font color=saddlebrown>答案：2"
    u"</font><br><br><a event=超链接图片被单击><image index=2 style=g hotstyle></a>  <font "
    u"color=red>提示：本题可能有图片。"
    u"</font><br><a event=隐藏>隐藏图片</a>"_s;

// Null while the tip has no balloon widget, or when that widget holds no text browser.
QTextBrowser *balloonText(const yz::BalloonTip &tip)
{
    return tip.balloonWidget() ? tip.balloonWidget()->findChild<QTextBrowser *>() : nullptr;
}

// Where the given text sits in the balloon, in the coordinates of its viewport.
QPoint pointOfText(QTextBrowser *browser, const QString &text)
{
    const QTextCursor found = browser->document()->find(text);
    if (found.isNull()) {
        // A point outside the viewport stands for text that was not found; linkClickReportsEvent
        // checks x for it before clicking.
        return {-1, -1};
    }
    QTextCursor middle(browser->document());
    // One character past the start puts the cursor between the first and second characters. At the
    // start itself the point would lie on the edge shared with the preceding text, where anchorAt
    // could miss the link.
    middle.setPosition(found.selectionStart() + 1);
    return browser->cursorRect(middle).center();
}

// Sends the tool tip event directly, so a test need not move the real pointer or wait for the
// hover delay.
void hover(QWidget *control)
{
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(control, &event);
}

} // namespace

class TestBalloonTip : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function. A tool tip left up by one test would upset the
    // visibility checks of the next.
    void cleanup() { QToolTip::hideText(); }

    void hoverTipRegistered()
    {
        QWidget window;
        auto *label = new QLabel(u"查询："_s, &window);
        auto *other = new QLabel(u"x"_s, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        yz::BalloonTip tip;
        const QString text = u"请在编辑框输入要查询的内容，\r\n单击鼠标左键将会为您阅读出答题。"_s;
        tip.attachHoverTip(label, text, 3);
        QCOMPARE(tip.hoverText(label), text);
        QCOMPARE(tip.hoverOption(label), 3);
        // A control that was never attached answers with an empty text and option -1, so -1 tells
        // it apart from a registered option.
        QCOMPARE(tip.hoverText(other), QString());
        QCOMPARE(tip.hoverOption(other), -1);

        hover(label);
        QTRY_VERIFY(QToolTip::isVisible());
        // Option 3: the first line is a bold heading; the line break survives.
        QCOMPARE(QToolTip::text(),
                 u"<qt><b>请在编辑框输入要查询的内容，</b><br/>单击鼠标左键将会为您阅读出答题。</qt>"_s);
    }

    void hoverTipAsksTheShowQuery()
    {
        QWidget window;
        auto *label = new QLabel(u"按钮"_s, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        yz::BalloonTip tip;
        bool allowed = false;
        // The query captures the flag by reference, so changing it later takes effect without
        // attaching the tip again.
        tip.setShowQuery([&allowed] { return allowed; });
        tip.attachHoverTip(label, u"a & b"_s);
        hover(label);
        // Absence cannot be polled for, so the test gives a tip 50 ms to appear before checking
        // that there is none.
        QTest::qWait(50);
        QVERIFY(!QToolTip::isVisible());

        allowed = true;
        hover(label);
        QTRY_VERIFY(QToolTip::isVisible());
        // Attached without an option, the text gets no bold heading, but its ampersand is still
        // escaped for rich text.
        QCOMPARE(QToolTip::text(), u"<qt>a &amp; b</qt>"_s);
    }

    void popUpShowsMarkup()
    {
        yz::BalloonTip tip;
        QVERIFY(!tip.isShowing());
        tip.popUp(QPoint(100, 100), kRecordTip);
        QVERIFY(tip.isShowing());
        QCOMPARE(tip.shownMarkup(), kRecordTip);
        QWidget *balloon = tip.balloonWidget();
        QVERIFY(balloon);
        QVERIFY(balloon->windowFlags().testFlag(Qt::ToolTip));
        // The balloon must not take the focus from the window the user is working in.
        QVERIFY(balloon->testAttribute(Qt::WA_ShowWithoutActivating));

        QTextBrowser *browser = balloonText(tip);
        QVERIFY(browser);
        QTextDocument *document = browser->document();
        QVERIFY(document->toPlainText().contains(u"题目：1+1=?"_s));
        // Runs of spaces between the links are kept, not folded into one.
        QVERIFY(document->toPlainText().contains(u"【题目列表】   阅读题目  阅读全题  关闭气泡提示"_s));

        // The balloon is as wide as its text: the header with its links stays on one line.
        QCOMPARE(pointOfText(browser, u"关闭气泡提示"_s).y(), pointOfText(browser, u"【题目列表】"_s).y());

        // The rule is red, the question green.
        bool redRule = false;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            // Qt's HTML import turns an hr element into a block with this property, and its
            // background-color into the block's background brush.
            if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
                redRule = block.blockFormat().background().color() == QColor(Qt::red);
            }
        }
        // Stays false when no rule is found at all, so this fails for a missing rule as well as
        // for one in another colour.
        QVERIFY(redRule);
        const QTextCursor question = document->find(u"1+1=?"_s);
        // After a find, the cursor position is at the end of the match, so charFormat describes
        // the last matched character. The named colour green is #008000, unlike Qt::green, which
        // is #00ff00.
        QCOMPARE(question.charFormat().foreground().color(), QColor(u"green"_s));

        // Picture 2 of the list is supplied by the balloon itself.
        const QVariant picture = document->resource(QTextDocument::ImageResource, QUrl(u"tipimage:2"_s));
        // A picture that was not supplied fails here; one that was supplied but is empty fails on
        // the next line.
        QVERIFY(picture.canConvert<QImage>());
        QVERIFY(!picture.value<QImage>().isNull());

        // The next selection replaces the balloon's content.
        tip.popUp(QPoint(120, 120), u"plain\r\ntext"_s);
        QCOMPARE(tip.shownMarkup(), u"plain\r\ntext"_s);
        // The browser pointer dates from the first popUp, so this also shows that the balloon
        // widget is reused. The CR LF pair becomes a single line break in the document, while
        // shownMarkup keeps it as given.
        QCOMPARE(browser->document()->toPlainText(), u"plain\ntext"_s);
    }

    void showQueryNoShowsNothing()
    {
        yz::BalloonTip tip;
        int asked = 0;
        bool allowed = true;
        tip.setShowQuery([&] {
            ++asked;
            return allowed;
        });
        tip.popUp(QPoint(50, 50), u"first"_s);
        QVERIFY(tip.isShowing());
        QCOMPARE(asked, 1);

        // A refused popUp does more than show nothing: it takes down the balloon already on screen
        // and empties the remembered markup.
        allowed = false;
        tip.popUp(QPoint(50, 50), u"second"_s);
        QCOMPARE(asked, 2);
        QVERIFY(!tip.isShowing());
        QCOMPARE(tip.shownMarkup(), QString());
    }

    void linkClickReportsEvent_data()
    {
        QTest::addColumn<QString>("linkText");
        QTest::addColumn<QString>("eventName");
        QTest::newRow("text link") << u"阅读全题"_s << u"阅全"_s;
        QTest::newRow("close link") << u"关闭气泡提示"_s << u"关闭"_s;
        QTest::newRow("picture link") << u"隐藏图片"_s << u"隐藏"_s;
    }
    void linkClickReportsEvent()
    {
        QFETCH(QString, linkText);
        QFETCH(QString, eventName);
        yz::BalloonTip tip;
        // The spy has to be connected before the click, since it records only signals emitted
        // after its creation.
        QSignalSpy clicked(&tip, &yz::BalloonTip::linkClicked);
        tip.popUp(QPoint(100, 100), kRecordTip);
        QTextBrowser *browser = balloonText(tip);
        QVERIFY(browser);
        QVERIFY(QTest::qWaitForWindowExposed(tip.balloonWidget()));

        const QPoint at = pointOfText(browser, linkText);
        QVERIFY(at.x() >= 0);
        // Checking the anchor first separates a click point that misses the link from a link that
        // fails to report.
        QCOMPARE(browser->anchorAt(at), yz::tipEventLink(eventName));
        // The click goes to the viewport because cursorRect and anchorAt both use viewport
        // coordinates.
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toString(), eventName);
        // Clicking inside the balloon does not take it away.
        QVERIFY(tip.isShowing());
    }

    void clickOnTextIsNoLink()
    {
        yz::BalloonTip tip;
        QSignalSpy clicked(&tip, &yz::BalloonTip::linkClicked);
        tip.popUp(QPoint(100, 100), kRecordTip);
        QTextBrowser *browser = balloonText(tip);
        QVERIFY(QTest::qWaitForWindowExposed(tip.balloonWidget()));
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, pointOfText(browser, u"1+1=?"_s));
        QCOMPARE(clicked.size(), 0);
    }

    // Covers three ways to lose the balloon: Escape, a click elsewhere and the timeout. The key
    // and the click are sent to an unrelated window, so the tip has to notice input that is not
    // addressed to the balloon.
    void dismissal()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        yz::BalloonTip tip;
        tip.popUp(QPoint(300, 300), u"x"_s);
        QVERIFY(tip.isShowing());
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!tip.isShowing());

        tip.popUp(QPoint(300, 300), u"x"_s);
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!tip.isShowing());

        tip.setTimeout(50);
        tip.popUp(QPoint(300, 300), u"x"_s);
        // The test runs no event loop between popUp and this check; the polling below then lets
        // the 50 ms pass.
        QVERIFY(tip.isShowing());
        QTRY_VERIFY(!tip.isShowing());
    }
};

// Creates a full QApplication, which widgets and tool tips need.
QTEST_MAIN(TestBalloonTip)
#include "test_balloon_tip.moc"
