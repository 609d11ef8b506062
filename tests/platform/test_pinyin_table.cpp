/*
 * Checks the table that maps a two-byte GBK code to the first pinyin letter of its character.
 * Single codes are looked up in the shared instance, including codes at and beyond the edges of
 * the GBK range. Two further tables, built from the two possible sources, are then compared over
 * the whole range, and a last pass checks that the shared table holds nothing but lower-case
 * letters and zeros.
 */
#include "core/platform/pinyin_table.h"

#include <QElapsedTimer>
#include <QTest>

class TestPinyinTable : public QObject {
    Q_OBJECT

private slots:
    void initials_data()
    {
        QTest::addColumn<int>("lead");
        QTest::addColumn<int>("trail");
        QTest::addColumn<char>("initial");
        QTest::newRow("中 zhong") << 0xD6 << 0xD0 << 'z';
        QTest::newRow("国 guo") << 0xB9 << 0xFA << 'g';
        QTest::newRow("阿 with tone mark on the initial") << 0xB0 << 0xA2 << 'a';
        QTest::newRow("鬲 in the GBK extension") << 0xD8 << 0xAA << 'g';
        // 0x81 0x40 is the lowest two-byte code in GBK, so this catches an index that is off by
        // one at the start.
        QTest::newRow("丂 lead 0x81") << 0x81 << 0x40 << 'k';
        // A zero initial means that the code has no pinyin; punctuation and full-width letters
        // give it as well as invalid codes.
        QTest::newRow("full-width comma") << 0xA3 << 0xAC << '\0';
        QTest::newRow("full-width parenthesis") << 0xA3 << 0xA8 << '\0';
        QTest::newRow("full-width letter A") << 0xA3 << 0xC1 << '\0';
        QTest::newRow("ideographic full stop") << 0xA1 << 0xA3 << '\0';
        QTest::newRow("private use area") << 0xAA << 0xA1 << '\0';
        // GBK leaves 0x7F out of the trail bytes although it lies between valid ones.
        QTest::newRow("trail 0x7F") << 0xB0 << 0x7F << '\0';
        QTest::newRow("lead 0x80") << 0x80 << 0xA1 << '\0';
        QTest::newRow("lead 0xFF") << 0xFF << 0xA1 << '\0';
        QTest::newRow("trail below 0x40") << 0xD6 << 0x3F << '\0';
    }
    void initials()
    {
        QFETCH(int, lead);
        QFETCH(int, trail);
        QFETCH(char, initial);
        QCOMPARE(yz::PinyinTable::instance().initialOf(static_cast<uchar>(lead), static_cast<uchar>(trail)),
                 initial);
    }

    // The fast build reads the transliterator's rule table; it must agree with transliterating
    // every character, code for code.
    void rulesAgreeWithTransliteration()
    {
        QElapsedTimer timer;
        timer.start();
        const yz::PinyinTable fromRules(yz::PinyinTable::Source::TransliteratorRules);
        // restart returns the time so far and starts again from zero, so each build is timed on
        // its own. The times are only logged, not checked.
        const qint64 rulesMs = timer.restart();
        const yz::PinyinTable transliterated(yz::PinyinTable::Source::Transliteration);
        const qint64 transliterationMs = timer.elapsed();
        qInfo("table built from rules in %lld ms, by transliteration in %lld ms", rulesMs, transliterationMs);

        int differences = 0;
        // Goes through 126 lead bytes by 191 trail bytes, 24,066 pairs, with the unused trail 0x7F
        // among them.
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const auto l = static_cast<uchar>(lead);
                const auto t = static_cast<uchar>(trail);
                if (fromRules.initialOf(l, t) != transliterated.initialOf(l, t)) {
                    // Every difference is counted but only the first five are printed, so a wholly
                    // wrong table does not flood the log.
                    if (++differences <= 5) {
                        qWarning("code %02X%02X: rules '%c', transliteration '%c'", lead, trail,
                                 fromRules.initialOf(l, t), transliterated.initialOf(l, t));
                    }
                }
            }
        }
        // Agreement alone would also hold for two empty tables, which is why the size is checked
        // afterwards.
        QCOMPARE(differences, 0);
        // GBK holds 21,003 unified ideographs plus a few compatibility ones and 〇.
        QVERIFY2(fromRules.size() > 20900, qPrintable(QString::number(fromRules.size())));
    }

    void everyInitialIsALowerCaseLetter()
    {
        const yz::PinyinTable &table = yz::PinyinTable::instance();
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const char c = table.initialOf(static_cast<uchar>(lead), static_cast<uchar>(trail));
                // Zero is allowed, since many codes in this range have no initial.
                if (c != 0 && (c < 'a' || c > 'z')) {
                    QFAIL(
                        qPrintable(QStringLiteral("code %1: %2").arg(lead * 256 + trail, 4, 16).arg(int(c))));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestPinyinTable)
#include "test_pinyin_table.moc"
