#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace yz {

// Stem-and-branch name (天干地支) of a Gregorian year number, counted from the year number
// alone, so January and February before the lunar new year already carry the new name.
QString stemBranchName(int year);

// Lunar month 1..12 in Chinese numerals with "月" ("七月", "十月", "十二月"); empty when out of range.
QString lunarMonthText(int month);

// Lunar day 1..30 in Chinese numerals with "日" ("八日", "十日", "二十八日", "三十日"); empty when
// out of range.
QString lunarDayText(int day);

// Chinese name of the day of the week as the week line shows it: "天" for Sunday, "一" for Monday
// ... "六" for Saturday; empty for an invalid date.
QString dayName(QDate date);

// The calendar line of the answer box, e.g.
// "当前时间：公元2017年9月18日9点5分【农历 丁酉（鸡）年七月二十八日】星期一".
// The day name is passed in because the window keeps the one of the day it started on.
QString calendarDateText(const QDateTime &now, const QString &dayName);

} // namespace yz
