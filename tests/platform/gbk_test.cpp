/*
 * Pins down the conversion between QString and GBK bytes, and the byte counting built beside it.
 * Table-driven tests give fixed text and byte pairs in both directions, a sweep over the two-byte
 * range compares decode with encode, and separate tests cover what has no counterpart on the other
 * side. Encoding and length differ on purpose for such characters: encode may write one '?' or
 * nothing where byteLength counts two. The tests share no state.
 */
#include "core/platform/gbk.h"

#include <QTest>

using namespace yz;

class GbkTest : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void outsideGbkBecomesQuestionMark();
    void skippingLeavesOutsideGbkOut();
    void invalidBytesDecodeToReplacement();
    void everyDoubleByteCharacterRoundTrips();
    void byteLength_data();
    void byteLength();
    void doubleByteLead_data();
    void doubleByteLead();
};

void GbkTest::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ascii") << QStringLiteral("abc =[]") << QByteArray("abc =[]");
    QTest::newRow("cjk") << QStringLiteral("中文") << QByteArray::fromHex("d6d0cec4");
    QTest::newRow("full-width comma") << QStringLiteral("，") << QByteArray::fromHex("a3ac");
    QTest::newRow("settings word") << QStringLiteral("简约模式=是")
                                   << QByteArray::fromHex("bcf2d4bcc4a3cabd3dcac7");
    // Where code page 936 differs from plain GB2312 tables, the Windows mapping must win.
    QTest::newRow("euro is one byte") << QStringLiteral("€") << QByteArray::fromHex("80");
    QTest::newRow("em dash") << QString(QChar(0x2014)) << QByteArray::fromHex("a1aa");
    QTest::newRow("middle dot") << QString(QChar(0x00B7)) << QByteArray::fromHex("a1a4");
    // The second byte, 0x5D, is also ASCII ']', so code that searches encoded bytes for a bracket
    // would stop inside this character.
    QTest::newRow("trail byte is ]") << QString(QChar(0x7669)) << QByteArray::fromHex("b05d");
}

void GbkTest::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(gbk::encode(text), bytes);
    QCOMPARE(gbk::decode(bytes), text);
}

void GbkTest::outsideGbkBecomesQuestionMark()
{
    // The emoji is a surrogate pair in UTF-16, two units but one character, so it yields one '?'
    // and not two.
    QCOMPARE(gbk::encode(QStringLiteral("a😀b")), QByteArray("a?b"));
    // A high surrogate without its partner is replaced alone; the 'x' after it must not be
    // swallowed as the second half.
    QCOMPARE(gbk::encode(QStringView(u"\xD800x")), QByteArray("?x"));
    // Invisible characters GBK lacks leave nothing behind rather than a '?'.
    QCOMPARE(gbk::encode(QStringView(u"a\u200Bb\u00AD\uFFA0c")), QByteArray("abc"));
    // U+0586 is visible and becomes '?', while the invisible U+FFA0 after it adds nothing.
    QCOMPARE(gbk::encode(QStringView(u"\u0586\uFFA0")), QByteArray("?"));
}

void GbkTest::skippingLeavesOutsideGbkOut()
{
    // The '?' typed in the text must survive; only the emoji is left out, which gives 1 + 2 + 1 =
    // 4 bytes.
    const QString text = QStringLiteral("a😀中?");
    char out[16];
    const int written = yz::gbk::encodeSkippingUnmappable(text, out, sizeof out);
    QCOMPARE(QByteArray(out, written), QByteArray("a") + yz::gbk::encode(u"中") + QByteArray("?"));
    // Two characters need four bytes and the buffer is said to hold two: the result is -1, not a
    // shortened text.
    QCOMPARE(yz::gbk::encodeSkippingUnmappable(QStringLiteral("中中"), out, 2), -1);
}

void GbkTest::invalidBytesDecodeToReplacement()
{
    // 0xD6 opens a two-byte character but the input ends there. The exact number of replacement
    // characters is left open, hence the >= below.
    const QString decoded = gbk::decode(QByteArray::fromHex("41d6"));
    QCOMPARE(decoded.left(1), QStringLiteral("A"));
    QVERIFY(decoded.size() >= 2);
    QCOMPARE(decoded.at(1), QChar(QChar::ReplacementCharacter));
    // An embedded zero byte is text like any other.
    QCOMPARE(gbk::decode(QByteArrayView("a\0b", 3)), QStringView(u"a\0b", 3).toString());
}

void GbkTest::everyDoubleByteCharacterRoundTrips()
{
    // Counts the assigned pairs, because a decoder that turned every pair into the replacement
    // character would otherwise pass the loop.
    int mapped = 0;
    // 126 lead bytes times 190 trail bytes, 0x7F being no trail byte, make 23,940 pairs.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const QString text = gbk::decode(QByteArrayView(pair, 2));
            // Holds for unassigned pairs too: both bytes together decode to a single unit.
            QCOMPARE(text.size(), 1);
            if (text.at(0) == QChar(QChar::ReplacementCharacter)) {
                continue;
            }
            ++mapped;
            // Compared by hand so that a failure names the two bytes in hexadecimal.
            if (gbk::encode(text) != QByteArrayView(pair, 2)) {
                QFAIL(qPrintable(
                    QStringLiteral("%1%2 does not round-trip").arg(lead, 0, 16).arg(trail, 0, 16)));
            }
            QCOMPARE(gbk::byteLength(text), 2);
        }
    }
    // Code page 936 assigns about 22,000 two-byte codes (more with the user-defined areas).
    QVERIFY2(mapped > 21000, qPrintable(QString::number(mapped)));
}

void GbkTest::byteLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");

    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("ascii") << QStringLiteral("abcd") << 4;
    QTest::newRow("cjk") << QStringLiteral("中文") << 4;
    QTest::newRow("full-width comma") << QStringLiteral("，") << 2;
    QTest::newRow("mixed") << QStringLiteral("ab中c") << 5;
    // Counted as 2 although encode writes a single '?' for it. The next row adds up as 1 + 2 + 2 =
    // 5.
    QTest::newRow("emoji is one character") << QStringLiteral("😀") << 2;
    QTest::newRow("emoji among text") << QStringLiteral("a😀中") << 5;
    // Half a surrogate pair also counts 2, like a whole character outside GBK.
    QTest::newRow("lone surrogate") << QStringView(u"\xDC00").toString() << 2;
    QTest::newRow("control characters") << QStringLiteral("\r\n\t") << 3;
}

void GbkTest::byteLength()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QCOMPARE(gbk::byteLength(text), length);
}

void GbkTest::doubleByteLead_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<bool>("lead");

    QTest::newRow("ascii") << 0x41 << false;
    // 0x80 lies just below the lead range and stands for the euro sign by itself, so no second
    // byte may be taken after it.
    QTest::newRow("euro") << 0x80 << false;
    QTest::newRow("first lead") << 0x81 << true;
    QTest::newRow("zhong") << 0xD6 << true;
    QTest::newRow("last lead") << 0xFE << true;
    QTest::newRow("ff") << 0xFF << false;
}

void GbkTest::doubleByteLead()
{
    QFETCH(int, byte);
    QFETCH(bool, lead);
    QCOMPARE(gbk::isDoubleByteLead(static_cast<uchar>(byte)), lead);
}

QTEST_GUILESS_MAIN(GbkTest)
#include "gbk_test.moc"
