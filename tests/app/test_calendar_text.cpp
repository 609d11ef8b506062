/*
 * Checks the wording of dates in the Chinese calendar: the name of a year in the sixty-year cycle,
 * lunar month and day numerals, the character for the weekday, and the full date line. Expected
 * texts are written out by hand, mostly as rows of a _data slot that QtTest feeds one by one to
 * the slot of the same name. The functions get their dates as arguments, so results do not depend
 * on the day of the run, and the slots share no state.
 */
#include "core/app/calendar_text.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestCalendarText : public QObject {
    Q_OBJECT

private slots:
    // The n in the row names is the place in the cycle, with 1984 as 1: 1995 gives 12 and 2020
    // gives 37. 1983 is the edge case, the 60th and not a zeroth. 1900 and 2020 lie two full
    // cycles apart and share a name.
    void stemBranch_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("name");
        QTest::newRow("2017") << 2017 << u"丁酉"_s;
        QTest::newRow("2020 n=37") << 2020 << u"庚子"_s;
        QTest::newRow("1983 n=60") << 1983 << u"癸亥"_s;
        QTest::newRow("1984 first of cycle") << 1984 << u"甲子"_s;
        QTest::newRow("1995 n=12") << 1995 << u"乙亥"_s;
        QTest::newRow("2018") << 2018 << u"戊戌"_s;
        QTest::newRow("2024") << 2024 << u"甲辰"_s;
        QTest::newRow("1900") << 1900 << u"庚子"_s;
    }
    void stemBranch()
    {
        QFETCH(int, year);
        QFETCH(QString, name);
        QCOMPARE(yz::stemBranchName(year), name);
    }

    void lunarNumerals_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("text");
        QTest::newRow("7/28") << 7 << 28 << u"七月二十八日"_s;
        QTest::newRow("10/10") << 10 << 10 << u"十月十日"_s;
        QTest::newRow("11/20") << 11 << 20 << u"十一月二十日"_s;
        QTest::newRow("12/30") << 12 << 30 << u"十二月三十日"_s;
        QTest::newRow("1/1") << 1 << 1 << u"一月一日"_s;
        QTest::newRow("9/9") << 9 << 9 << u"九月九日"_s;
        QTest::newRow("2/15") << 2 << 15 << u"二月十五日"_s;
        QTest::newRow("3/21") << 3 << 21 << u"三月二十一日"_s;
        // Month and day are each one past their range, and both functions must return an empty
        // string, since the test compares the two results joined.
        QTest::newRow("out of range") << 13 << 31 << QString();
        QTest::newRow("zero") << 0 << 0 << QString();
    }
    void lunarNumerals()
    {
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, text);
        QCOMPARE(yz::lunarMonthText(month) + yz::lunarDayText(day), text);
    }

    // Goes through all nine single digits; the numeral for d stands at index d - 1 of the string.
    void lunarDigits()
    {
        const QString names = u"一二三四五六七八九"_s;
        for (int d = 1; d <= 9; ++d) {
            QCOMPARE(yz::lunarDayText(d), names.mid(d - 1, 1) + u'日');
            QCOMPARE(yz::lunarMonthText(d), names.mid(d - 1, 1) + u'月');
        }
    }

    void dayName_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        // Sunday is 天, while Monday to Saturday take the numerals 一 to 六. An invalid date gives an
        // empty name.
        QTest::newRow("Sunday") << QDate(2017, 9, 17) << u"天"_s;
        QTest::newRow("Monday") << QDate(2017, 9, 18) << u"一"_s;
        QTest::newRow("Wednesday") << QDate(2017, 9, 20) << u"三"_s;
        QTest::newRow("Saturday") << QDate(2017, 9, 23) << u"六"_s;
        QTest::newRow("invalid") << QDate() << QString();
    }
    void dayName()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QCOMPARE(yz::dayName(date), name);
    }

    void dateText_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("dayName");
        QTest::addColumn<QString>("text");
        // Numbers are not padded with zeros: 9:05 is written 9点5分.
        QTest::newRow("example")
            << QDateTime(QDate(2017, 9, 18), QTime(9, 5)) << u"一"_s
            << u"当前时间：公元2017年9月18日9点5分【农历 丁酉（鸡）年七月二十八日】星期一"_s;
        // The lunar new year of 2018 fell on 16 February: the year name follows the Gregorian
        // year while the month is still the twelfth of the old lunar year.
        QTest::newRow("before lunar new year")
            << QDateTime(QDate(2018, 2, 1), QTime(23, 59)) << u"四"_s
            << u"当前时间：公元2018年2月1日23点59分【农历 戊戌（狗）年十二月十六日】星期四"_s;
        QTest::newRow("midnight, new year's day")
            << QDateTime(QDate(2020, 1, 25), QTime(0, 0)) << u"六"_s
            << u"当前时间：公元2020年1月25日0点0分【农历 庚子（鼠）年一月一日】星期六"_s;
        // A leap month shows its number only.
        QTest::newRow("leap month")
            << QDateTime(QDate(2017, 8, 1), QTime(12, 30)) << u"二"_s
            << u"当前时间：公元2017年8月1日12点30分【农历 丁酉（鸡）年六月十日】星期二"_s;
        // The day name is the one passed in, even when the date has moved on since.
        QTest::newRow("day name of the start day")
            << QDateTime(QDate(2017, 9, 19), QTime(0, 1)) << u"一"_s
            << u"当前时间：公元2017年9月19日0点1分【农历 丁酉（鸡）年七月二十九日】星期一"_s;
    }
    void dateText()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, dayName);
        QFETCH(QString, text);
        QCOMPARE(yz::calendarDateText(now, dayName), text);
    }
};

// Only QtCore is needed, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TestCalendarText)
#include "test_calendar_text.moc"
