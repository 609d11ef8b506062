#include "core/platform/lunar_calendar.h"

#include <memory>
#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/timezone.h>

namespace yz {

namespace {

constexpr double kMillisPerDay = 86'400'000.0;

// Milliseconds since 1970-01-01 in UTC at noon of the date. Both calendars below work in UTC
// and are asked about noon, so no local time zone or midnight edge can shift the day.
double noonUtc(QDate date)
{
    const qint64 days = QDate(1970, 1, 1).daysTo(date);
    return static_cast<double>(days) * kMillisPerDay + kMillisPerDay / 2;
}

} // namespace

LunarDate toLunar(QDate date)
{
    LunarDate result;
    if (!date.isValid()) {
        return result;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> chinese(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("zh_CN@calendar=chinese"), status));
    if (U_FAILURE(status) || !chinese) {
        return result;
    }
    chinese->setTime(noonUtc(date), status);
    const int month = chinese->get(UCAL_MONTH, status) + 1;
    const int day = chinese->get(UCAL_DATE, status);
    const bool leap = chinese->get(UCAL_IS_LEAP_MONTH, status) != 0;
    if (U_FAILURE(status) || month < 1 || month > 12 || day < 1 || day > 30) {
        return result;
    }
    result.month = month;
    result.day = day;
    result.leapMonth = leap;
    result.valid = true;
    return result;
}

QString lunarYearName(int year)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icu::Locale("zh_CN"), "chinese", status);
    if (U_FAILURE(status)) {
        return {};
    }
    int32_t count = 0;
    const icu::UnicodeString *names =
        symbols.getZodiacNames(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    if (!names || count != 12) {
        return {};
    }
    // The sexagenary cycle has year 4 CE as its first year (甲子, rat); the zodiac repeats every
    // twelve years of it. The Gregorian year number names the Chinese year that starts in it.
    const int index = ((year - 4) % 12 + 12) % 12;
    const icu::UnicodeString &name = names[index];
    return QString(reinterpret_cast<const QChar *>(name.getBuffer()), name.length());
}

} // namespace yz
