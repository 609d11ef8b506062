/*
 * Checks the conversion of Gregorian dates to lunar month, day and leap flag, and the animal name
 * of a year, against known calendar dates. The rows cluster around the places where a conversion
 * slips by one: new year, month ends and leap months.
 */
#include "core/platform/lunar_calendar.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestLunarCalendar : public QObject {
    Q_OBJECT

private slots:
    void toLunar_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("leap");
        QTest::newRow("2017-09-18") << QDate(2017, 9, 18) << 7 << 28 << false;
        QTest::newRow("new year 2017") << QDate(2017, 1, 28) << 1 << 1 << false;
        // The day before new year still belongs to the twelfth month of the old lunar year, here
        // one of 30 days.
        QTest::newRow("eve of 2017") << QDate(2017, 1, 27) << 12 << 30 << false;
        QTest::newRow("before new year 2018") << QDate(2018, 2, 1) << 12 << 16 << false;
        QTest::newRow("new year 2020") << QDate(2020, 1, 25) << 1 << 1 << false;
        QTest::newRow("leap sixth month 2017") << QDate(2017, 8, 1) << 6 << 10 << true;
        // With the next row this pins the switch into a leap month: 22 May is day 30 of the fourth
        // month, and 23 May is day 1 of a month with the same number, told apart only by the flag.
        QTest::newRow("leap fourth month 2020") << QDate(2020, 5, 23) << 4 << 1 << true;
        QTest::newRow("fourth month 2020") << QDate(2020, 5, 22) << 4 << 30 << false;
        QTest::newRow("mid-autumn 2023") << QDate(2023, 9, 29) << 8 << 15 << false;
    }
    void toLunar()
    {
        QFETCH(QDate, date);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(bool, leap);
        const yz::LunarDate lunar = yz::toLunar(date);
        QVERIFY(lunar.valid);
        QCOMPARE(lunar.month, month);
        QCOMPARE(lunar.day, day);
        QCOMPARE(lunar.leapMonth, leap);
    }

    void invalidDate()
    {
        const yz::LunarDate lunar = yz::toLunar(QDate());
        QVERIFY(!lunar.valid);
    }

    void yearName_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("name");
        QTest::newRow("2017") << 2017 << u"鸡"_s;
        QTest::newRow("2018") << 2018 << u"狗"_s;
        QTest::newRow("2020") << 2020 << u"鼠"_s;
        // The names repeat every twelve years, with 2020 as a rat year: 1983 is 37 years earlier,
        // three cycles and one year, which gives the pig.
        QTest::newRow("1983") << 1983 << u"猪"_s;
        QTest::newRow("2024") << 2024 << u"龙"_s;
        QTest::newRow("2026") << 2026 << u"马"_s;
    }
    void yearName()
    {
        QFETCH(int, year);
        QFETCH(QString, name);
        QCOMPARE(yz::lunarYearName(year), name);
    }
};

QTEST_GUILESS_MAIN(TestLunarCalendar)
#include "test_lunar_calendar.moc"
