#include "core/store/pinyin_initials.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

class TestPinyinInitials : public QObject {
    Q_OBJECT

private slots:
    void fromText_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("initials");
        QTest::newRow("中国") << u"中国"_s << u"zg"_s;
        QTest::newRow("abc") << u"abc"_s << u"abc"_s;
        QTest::newRow("a中b") << u"a中b"_s << u"azb"_s;
        QTest::newRow("letters keep their case") << u"ABC中文"_s << u"ABCzw"_s;
        QTest::newRow("full-width comma") << u"中，国"_s << u"zg"_s;
        QTest::newRow("full-width parentheses") << u"（中）国"_s << u"zg"_s;
        QTest::newRow("full-width letters and digits") << u"Ａ１中"_s << u"z"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("apostrophe and percent") << u"中'国%"_s << u"z'g%"_s;
        QTest::newRow("ASCII only") << u"It's 100% _ok_"_s << u"It's 100% _ok_"_s;
        QTest::newRow("spaces, digits, punctuation") << u"1. 选择题 (A)"_s << u"1. xzt (A)"_s;
        QTest::newRow("line break") << u"第一\r\n第二"_s << u"dy\r\nde"_s;
        // Characters GBK has no code for add nothing (no '?' in their place).
        QTest::newRow("Hangul outside GBK") << u"a한b"_s << u"ab"_s;
        QTest::newRow("emoji outside GBK") << u"中😀国"_s << u"zg"_s;
        QTest::newRow("only outside GBK") << u"한국"_s << QString();
        QTest::newRow("GBK extension character") << u"鬲"_s << u"g"_s;
        QTest::newRow("long question")
            << u"下列关于计算机网络的说法中，哪一项是正确的？"_s << u"xlgyjsjwldsfznyxszqd"_s;
    }
    void fromText()
    {
        QFETCH(QString, question);
        QFETCH(QString, initials);
        QCOMPARE(yz::pinyinInitials(QStringView(question)), initials);
    }

    void fromBytes_data()
    {
        QTest::addColumn<QByteArray>("gbk");
        QTest::addColumn<QString>("initials");
        QTest::newRow("中国") << QByteArray("\xD6\xD0\xB9\xFA") << u"zg"_s;
        QTest::newRow("a中b") << QByteArray("a\xD6\xD0"
                                            "b")
                              << u"azb"_s;
        QTest::newRow("lead byte at the end") << QByteArray("a\xD6") << u"a"_s;
        QTest::newRow("only a lead byte") << QByteArray("\xB9") << QString();
        // A lead byte takes the next byte with it, whatever that byte is.
        QTest::newRow("lead byte before a space") << QByteArray("\xB9 ab") << u"ab"_s;
        QTest::newRow("byte 0x80 opens a pair") << QByteArray("\x80"
                                                              "ab")
                                                << u"b"_s;
        QTest::newRow("stray 0xFF") << QByteArray("a\xFF"
                                                  "b")
                                    << u"ab"_s;
        QTest::newRow("full-width comma") << QByteArray("\xA3\xAC") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void fromBytes()
    {
        QFETCH(QByteArray, gbk);
        QFETCH(QString, initials);
        QCOMPARE(yz::pinyinInitials(QByteArrayView(gbk)), initials);
    }

    // Unit by unit the table gives exactly the initials of every text without a mixed unit, and
    // marks the units whose share depends on their neighbours: the euro sign (one byte 0x80 in
    // GBK, read as a lead byte), U+0000 and surrogates.
    void unitsGiveTheInitials()
    {
        const char16_t *table = yz::InitialsByUnit::table();
        for (const char16_t mixed : {u'\u20AC', u'\0', char16_t(0xD83D), char16_t(0xDE00)})
            QCOMPARE(table[mixed], yz::InitialsByUnit::Mixed);
        QCOMPARE(table[u'中'], u'z');
        QCOMPARE(table[u'A'], u'A');
        QCOMPARE(table[u'，'], char16_t(0));
        QCOMPARE(table[u'한'], char16_t(0));
        // Every unit of the plane on its own, then texts of units picked at random.
        for (char32_t code = 1; code < 0x10000; ++code) {
            const auto unit = static_cast<char16_t>(code);
            if (table[unit] == yz::InitialsByUnit::Mixed)
                continue;
            const QString alone = yz::pinyinInitials(QStringView(&unit, 1));
            QCOMPARE(alone, table[unit] == 0 ? QString() : QString(QChar(table[unit])));
        }
        QRandomGenerator random(20261218);
        for (int round = 0; round < 2000; ++round) {
            QString text;
            for (int n = random.bounded(12); n > 0; --n) {
                char16_t unit = 0;
                do
                    unit = static_cast<char16_t>(random.bounded(2) ? random.bounded(0x80) : random.bounded(0x10000));
                while (table[unit] == yz::InitialsByUnit::Mixed);
                text += QChar(unit);
            }
            QString units;
            for (const QChar ch : text) {
                if (table[ch.unicode()] != 0)
                    units += QChar(table[ch.unicode()]);
            }
            QCOMPARE(units, yz::pinyinInitials(QStringView(text)));
        }
    }

    // Long texts go through a buffer that grows; results must not depend on what came before.
    void longThenShort()
    {
        const QString longQuestion = u"中国"_s.repeated(5000);
        QCOMPARE(yz::pinyinInitials(QStringView(longQuestion)), u"zg"_s.repeated(5000));
        QCOMPARE(yz::pinyinInitials(QStringView(u"国")), u"g"_s);
    }
};

QTEST_GUILESS_MAIN(TestPinyinInitials)
#include "test_pinyin_initials.moc"
