/*
 * Supplies the current time and converts it to and from fixed-width local text. Now prefers an
 * installed source over the system clock, and one mutex guards that source. FormatDateTime and
 * ParseDateTime share no state with it; parsing checks the layout, then the digits, then the
 * ranges, and only then asks the C library for the instant.
 */
#include "engine/platform/WallClock.h"

#include "engine/core/ProcessReset.h"

#include <fmt/format.h>

#include <ctime>
#include <mutex>

namespace engine {

namespace {

std::mutex g_mutex;
std::function<WallClock::TimePoint()> g_source;
const ProcessReset kReset([] { WallClock::SetSourceForTests(nullptr); });

// Reads exactly `digits` decimal digits at `at`.
std::optional<int> Digits(std::string_view text, size_t at, size_t digits) {
    // The caller must have checked the length, as nothing here bounds the index. Signs and spaces
    // are refused; "07" gives 0, then 0 * 10 + 7 = 7.
    int value = 0;
    for (size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: February has 28 days in 1900, 29 in 2000.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

WallClock::TimePoint WallClock::Now() {
    {
        // The lock is held while the source runs, so a source must not call Now or
        // SetSourceForTests itself.
        std::lock_guard lock(g_mutex);
        if (g_source) return g_source();
    }
    return std::chrono::system_clock::now();
}

void WallClock::SetSourceForTests(std::function<TimePoint()> source) {
    std::lock_guard lock(g_mutex);
    g_source = std::move(source);
}

std::string WallClock::FormatDateTime(TimePoint time) {
    static_assert(sizeof(std::time_t) >= 8, "every system_clock second must fit a time_t");
    // Floor rounds towards the past even before 1970: -1.5 s becomes -2, where a plain cast would
    // give -1.
    std::time_t t =
        static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count());
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    int year = local.tm_year + 1900;
    // A fifth year digit would break the 19-character form.
    if (year < 1 || year > 9999) return {};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", year, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min, local.tm_sec);
}

std::optional<WallClock::TimePoint> WallClock::ParseDateTime(std::string_view text) {
    // "YYYY-MM-DDTHH:MM:SS"
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // The month is checked before DaysInMonth uses it as an array index.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) ||
        *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }

    std::tm local{};
    local.tm_year = *year - 1900;
    local.tm_mon = *month - 1;
    local.tm_mday = *day;
    local.tm_hour = *hour;
    local.tm_min = *minute;
    local.tm_sec = *second;
    // Negative lets mktime work out whether daylight saving applies.
    local.tm_isdst = -1;
    // mktime rewrites its argument, so the requested fields are kept for comparison.
    std::tm asked = local;
    std::time_t t = std::mktime(&local);
    // mktime moves a skipped local time to a real one; such text was never written by FormatDateTime.
    if (local.tm_year != asked.tm_year || local.tm_mon != asked.tm_mon || local.tm_mday != asked.tm_mday ||
        local.tm_hour != asked.tm_hour || local.tm_min != asked.tm_min || local.tm_sec != asked.tm_sec) {
        return std::nullopt;
    }
    using Seconds = std::chrono::duration<long long>;
    constexpr auto limit = std::chrono::duration_cast<Seconds>(TimePoint::duration::max()).count();
    // Finer clock ticks shorten the range: 64-bit nanoseconds end in 2262, so year 9999 is refused
    // before the conversion could overflow.
    if (t > limit || t < -limit) return std::nullopt;
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(Seconds(t)));
}

}  // namespace engine
