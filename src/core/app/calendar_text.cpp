#include "core/app/calendar_text.h"

#include "core/platform/lunar_calendar.h"

#include <array>

namespace yz {

namespace {

using namespace Qt::StringLiterals;

constexpr std::array<char16_t, 10> kDigitNames = {u'零', u'一', u'二', u'三', u'四',
                                                  u'五', u'六', u'七', u'八', u'九'};

// Stems by the last digit of the cycle number: 1 is 甲 ... 9 is 壬, 0 is 癸.
constexpr std::array<char16_t, 10> kStemNames = {u'癸', u'甲', u'乙', u'丙', u'丁',
                                                 u'戊', u'己', u'庚', u'辛', u'壬'};

// Branches by the cycle number reduced to 0..11: 1 is 子 ... 11 is 戌, 0 (that is 12) is 亥.
constexpr std::array<char16_t, 12> kBranchNames = {u'亥', u'子', u'丑', u'寅', u'卯', u'辰',
                                                   u'巳', u'午', u'未', u'申', u'酉', u'戌'};

// 1..30 in the numerals of lunar dates: 十 for ten, 十一 .. 十九, 二十, 二十一 .., 三十.
QString chineseNumber(int value)
{
    const int tens = value / 10;
    const int units = value % 10;
    QString text;
    if (tens >= 2) {
        text += QChar(kDigitNames[static_cast<std::size_t>(tens)]);
    }
    if (tens >= 1) {
        text += u'十';
    }
    if (units != 0) {
        text += QChar(kDigitNames[static_cast<std::size_t>(units)]);
    }
    return text;
}

} // namespace

QString stemBranchName(int year)
{
    int n = (year % 60 + 60) % 60 - 3;
    if (n <= 0) {
        n += 60;
    }
    const QChar stem(kStemNames[static_cast<std::size_t>(n % 10)]);
    const QChar branch(kBranchNames[static_cast<std::size_t>(n % 12)]);
    return QString(stem) + branch;
}

QString lunarMonthText(int month)
{
    if (month < 1 || month > 12) {
        return {};
    }
    return chineseNumber(month) + u'月';
}

QString lunarDayText(int day)
{
    if (day < 1 || day > 30) {
        return {};
    }
    return chineseNumber(day) + u'日';
}

QString dayName(QDate date)
{
    static constexpr std::array<char16_t, 7> names = {u'一', u'二', u'三', u'四', u'五', u'六', u'天'};
    if (!date.isValid()) {
        return {};
    }
    // Qt counts Monday as 1 and Sunday as 7.
    return QString(QChar(names[static_cast<std::size_t>(date.dayOfWeek() - 1)]));
}

QString calendarDateText(const QDateTime &now, const QString &dayName)
{
    const QDate date = now.date();
    const QTime time = now.time();
    const LunarDate lunar = toLunar(date);
    // A date the calendar cannot convert leaves the lunar month and day out.
    const QString lunarText = lunar.valid ? lunarMonthText(lunar.month) + lunarDayText(lunar.day) : QString();
    return u"当前时间：公元"_s + QString::number(date.year()) + u'年' + QString::number(date.month()) +
           u'月' + QString::number(date.day()) + u'日' + QString::number(time.hour()) + u'点' +
           QString::number(time.minute()) + u"分【农历 "_s + stemBranchName(date.year()) + u'（' +
           lunarYearName(date.year()) + u"）年"_s + lunarText + u"】星期"_s + dayName;
}

} // namespace yz
