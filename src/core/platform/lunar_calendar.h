#pragma once

#include <QDate>
#include <QString>

namespace yz {

// A day of the Chinese lunar calendar.
struct LunarDate {
    int month = 0;          // 1..12
    int day = 0;            // 1..30
    bool leapMonth = false; // an inserted month repeating the number of the one before
    bool valid = false;     // false when the calendar library could not convert the date
};

// Converts a Gregorian date with ICU's Chinese calendar.
LunarDate toLunar(QDate date);

// The calendar library's short name of the Chinese year that runs through most of the given
// Gregorian year: its zodiac animal ("鸡" for 2017), taken from ICU's zodiac names of the
// Chinese calendar in the zh locale. Empty when ICU has no names.
QString lunarYearName(int year);

} // namespace yz
