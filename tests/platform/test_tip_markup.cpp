/*
 * Checks the conversion of tip markup to the HTML a Qt text widget can show, and the packing of
 * event names into link addresses and back. The conversion rows compare complete output strings,
 * so they fix the exact spelling of the HTML. The record tip test joins the pieces below as one
 * text, then reads the events back out of the converted links to check their names and order.
 */
#include "core/platform/tip_markup.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The event names of the links of converted markup, in order.
QStringList linkEvents(const QString &html)
{
    // Matches links only in the exact form the converter writes: href as the sole attribute, in
    // double quotes.
    static const QRegularExpression href(u"<a href=\"([^\"]*)\">"_s);
    QStringList events;
    QRegularExpressionMatchIterator it = href.globalMatch(html);
    while (it.hasNext()) {
        events << yz::tipEventFromLink(it.next().captured(1));
    }
    return events;
}

// Pieces of the record tip as the search part composes them.
const QString kQuestionHeaderNoPicture =
    u"<b>【题目列表】</b>   <a event=阅题>阅读题目</a>  <a event=阅全>阅读全题</a>  <a event=关闭>关闭气泡提示</a><br><br><font color=green>题目："_s;
// Ends inside an open font tag, so that the question text that follows is green; kMiddle closes
// it.
const QString kAnswerHeaderPicture =
    u"<b>【答案列表】</b>   <a event=阅答>阅读答案</a>     <a event=关闭>关闭气泡提示</a><br><br><font color=green>题目："_s;
// Closes the font of the header and opens one for the answer, which either of the two endings
// closes. The pieces are balanced only when joined as header, question, middle, answer, ending.
const QString kMiddle = u"</font><br><hr color=red><br><font color=saddlebrown>答案："_s;
const QString kPlainEnd = u"</font>"_s;
const QString kPictureEnd =
    u"</font><br><br><a event=超链接图片被单击><image index=2 style=g hotstyle></a>  <font color=red>提示：本题可能有图片。</font><br><a event=隐藏>隐藏图片</a>  <a event=显示>显示图片</a>  <a event=放大>放大图片</a>  <a event=缩小>缩小图片</a>"_s;

} // namespace

class TestTipMarkup : public QObject {
    Q_OBJECT

private slots:
    void convert_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("html");
        QTest::newRow("plain text") << u"题目：1+1=?"_s << u"题目：1+1=?"_s;
        QTest::newRow("escapes") << u"a < b & c > d \"q\""_s << u"a &lt; b &amp; c &gt; d &quot;q&quot;"_s;
        QTest::newRow("bold") << u"<b>粗</b>体"_s << u"<b>粗</b>体"_s;
        QTest::newRow("upper-case tags") << u"<B>x</B><BR>"_s << u"<b>x</b><br/>"_s;
        QTest::newRow("br") << u"a<br>b"_s << u"a<br/>b"_s;
        QTest::newRow("CR LF") << u"a\r\nb\nc"_s << u"a<br/>b<br/>c"_s;
        // The first space of a run stays an ordinary one and the others become non-breaking,
        // because HTML would fold plain spaces into one.
        QTest::newRow("runs of spaces") << u"a   b c"_s << u"a &nbsp;&nbsp;b c"_s;
        QTest::newRow("font colour") << u"<font color=green>绿</font>"_s
                                     << u"<font color=\"green\">绿</font>"_s;
        QTest::newRow("font colour quoted")
            << u"<font color='#FF0000'>红</font>"_s << u"<font color=\"#FF0000\">红</font>"_s;
        // A value that is no colour is dropped, but the tag stays, so its closing tag still has a
        // partner.
        QTest::newRow("font colour that is no colour")
            << u"<font color=\"red;x\">t</font>"_s << u"<font>t</font>"_s;
        QTest::newRow("hr colour") << u"<hr color=red>"_s << u"<hr style=\"background-color:red\"/>"_s;
        // The name is percent-encoded as UTF-8: 阅 gives E9 98 85 and 题 gives E9 A2 98.
        QTest::newRow("link") << u"<a event=阅题>阅读题目</a>"_s
                              << u"<a href=\"event:%E9%98%85%E9%A2%98\">阅读题目</a>"_s;
        // Only the index reaches the HTML, as the number in the tipimage address; style and
        // hotstyle are dropped.
        QTest::newRow("image") << u"<image index=2 style=g hotstyle>"_s << u"<img src=\"tipimage:2\"/>"_s;
        QTest::newRow("unknown tag is text") << u"<i>x</i>"_s << u"&lt;i&gt;x&lt;/i&gt;"_s;
        QTest::newRow("lone angle bracket") << u"x<b"_s << u"x&lt;b"_s;
        // The text after the bracket starts with b, but b&c is not the tag b, so the whole piece
        // is escaped as text.
        QTest::newRow("comparison is no tag") << u"a<b&c>d"_s << u"a&lt;b&amp;c&gt;d"_s;
        QTest::newRow("self-closing br") << u"a<br/>b<br />c"_s << u"a<br/>b<br/>c"_s;
        QTest::newRow("unclosed tags are closed")
            << u"<font color=red><b>x"_s << u"<font color=\"red\"><b>x</b></font>"_s;
        QTest::newRow("stray closing tag dropped") << u"x</font></a>"_s << u"x"_s;
        // The inner bold is closed before the font, which keeps the HTML nested, and it is not
        // reopened for the y that follows.
        QTest::newRow("closing an outer tag closes the inner")
            << u"<font color=red><b>x</font>y"_s << u"<font color=\"red\"><b>x</b></font>y"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void convert()
    {
        QFETCH(QString, markup);
        QFETCH(QString, html);
        QCOMPARE(yz::tipMarkupToHtml(markup), html);
    }

    void eventRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("阅题") << u"阅题"_s;
        QTest::newRow("超链接图片被单击") << u"超链接图片被单击"_s;
        QTest::newRow("quotes and ampersand") << u"a \"b\" & c'"_s;
        QTest::newRow("spaces, quoted in the markup") << u"a b"_s;
        QTest::newRow("empty") << u""_s;
    }
    void eventRoundTrip()
    {
        QFETCH(QString, name);
        const QString event = yz::tipEventFromLink(yz::tipEventLink(name));
        // Null means that the link is no event, while an empty name is a valid event. QCOMPARE
        // treats null and empty strings as equal, so this needs a check of its own.
        QVERIFY(!event.isNull());
        QCOMPARE(event, name);
        // A name containing a double quote would end the quoted attribute early, so such a name is
        // tested only through the link functions.
        if (!name.contains(u'"')) {
            const QString html = yz::tipMarkupToHtml(QString(u"<a event=\""_s + name + u"\">x</a>"_s));
            QCOMPARE(linkEvents(html), QStringList{name});
        }
    }

    void linksThatAreNoEvents()
    {
        // An address with another scheme and a null string both give null, not an empty event
        // name.
        QVERIFY(yz::tipEventFromLink(u"https://example.com/"_s).isNull());
        QVERIFY(yz::tipEventFromLink(QString()).isNull());
        // A text widget may report the link undecoded.
        QCOMPARE(yz::tipEventFromLink(u"event:阅题"_s), u"阅题"_s);
    }

    // The record tip: the links come out in order and the spacing between them survives.
    void recordTip()
    {
        const QString plain = yz::tipMarkupToHtml(
            QString(kQuestionHeaderNoPicture + u"1<2?"_s + kMiddle + u"是"_s + kPlainEnd));
        // The question text holds a bare angle bracket; it must not swallow or add a link.
        QCOMPARE(linkEvents(plain), (QStringList{u"阅题"_s, u"阅全"_s, u"关闭"_s}));
        QVERIFY(plain.startsWith(u"<b>【题目列表】</b> &nbsp;&nbsp;<a href="_s));
        QVERIFY(plain.contains(
            u"<font color=\"green\">题目：1&lt;2?</font><br/><hr style=\"background-color:red\"/>"
            u"<br/><font color=\"saddlebrown\">答案：是</font>"_s));
        QVERIFY(plain.endsWith(u"</font>"_s));

        const QString picture =
            yz::tipMarkupToHtml(QString(kAnswerHeaderPicture + u"Q"_s + kMiddle + u"A"_s + kPictureEnd));
        QCOMPARE(linkEvents(picture), (QStringList{u"阅答"_s, u"关闭"_s, u"超链接图片被单击"_s, u"隐藏"_s,
                                                   u"显示"_s, u"放大"_s, u"缩小"_s}));
        // Five spaces in the header come out as one ordinary and four non-breaking ones.
        QVERIFY(picture.contains(u"</a> &nbsp;&nbsp;&nbsp;&nbsp;<a href=\"event:%E5%85%B3%E9%97%AD\">"_s));
        // The image stays inside its link, so a click on the picture reports the event of that
        // link.
        QVERIFY(picture.contains(u"<img src=\"tipimage:2\"/></a> &nbsp;<font color=\"red\">"_s));
    }
};

// The conversion works on strings alone, so no GUI application is created.
QTEST_GUILESS_MAIN(TestTipMarkup)
#include "test_tip_markup.moc"
