/*
 * Checks WallClock's conversion between time points and local date-time text, its strict parsing
 * and its replaceable time source. Local time follows the TZ variable, so the tests set it before
 * converting.
 */
#include "engine/platform/WallClock.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace {

using engine::WallClock;
using Seconds = std::chrono::seconds;

// Builds a time point from seconds since 1970 in UTC.
WallClock::TimePoint At(long long unixSeconds) {
    return WallClock::TimePoint(Seconds(unixSeconds));
}

// Central European rules written out, so the test needs no time zone files.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// Each case goes both ways. In the Berlin zone 1719792000 is midnight UTC on 1 July and reads
// 02:00 in summer time, while 1704067199, a second before the UTC new year, already reads 00:59:59
// on 1 January.
TEST(WallClock, FormatsLocalTimeAndParsesItBack) {
    struct Case {
        const char* zone;
        long long unixSeconds;
        const char* text;
    };
    const Case cases[] = {
        {"UTC0", 0, "1970-01-01T00:00:00"},           {"UTC0", 951782400, "2000-02-29T00:00:00"},
        {"UTC0", 2147483648, "2038-01-19T03:14:08"},  // past 32-bit seconds
        {"UTC0", -86400, "1969-12-31T00:00:00"},      {kBerlin, 0, "1970-01-01T01:00:00"},
        {kBerlin, 1719792000, "2024-07-01T02:00:00"},  // summer time
        {kBerlin, 1704067199, "2024-01-01T00:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text);
        test::ScopedEnvironment env;
        env.Set("TZ", c.zone);
        EXPECT_EQ(WallClock::FormatDateTime(At(c.unixSeconds)), c.text);
        // Fractions are cut off, not rounded: 999 ms more gives the same text.
        EXPECT_EQ(WallClock::FormatDateTime(At(c.unixSeconds) + std::chrono::milliseconds(999)), c.text);
        auto parsed = WallClock::ParseDateTime(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, At(c.unixSeconds));
    }
}

TEST(WallClock, GarbageDoesNotParse) {
    test::ScopedEnvironment env;
    // The zone matters here: 02:30 on 31 March 2024 is missing only where clocks change that
    // night.
    env.Set("TZ", kBerlin);
    // Covers wrong shapes, fields out of range and days a month doesn't have, such as 29 February
    // 2023.
    for (const char* text : {
             "",
             "garbage",
             "2024-01-01",
             "2024-01-01 12:00:00",
             "2024-01-01T12:00:00Z",
             "2024-01-01T12:00:00+01:00",
             " 2024-01-01T12:00:00",
             "2024-1-01T12:00:00",
             "2024-01-01T12:00:0x",
             "+024-01-01T12:00:00",
             "2024-00-10T12:00:00",
             "2024-13-01T12:00:00",
             "2023-02-29T12:00:00",
             "2024-04-31T12:00:00",
             "2024-01-00T12:00:00",
             "2024-01-01T24:00:00",
             "2024-01-01T12:60:00",
             "2024-01-01T12:00:60",
             "2024-03-31T02:30:00",  // skipped by the change to summer time
             "0000-01-01T00:00:00",
             "9999-12-31T23:59:59",  // beyond what the clock can hold
             "01.02.2024 12:00:00",
         }) {
        EXPECT_FALSE(WallClock::ParseDateTime(text).has_value()) << '"' << text << '"';
    }
}

TEST(WallClock, TestSourceReplacesTheDeviceClock) {
    WallClock::TimePoint fixed = At(1000000000);
    // Captured by reference, so adding 90 seconds to `fixed` shows in the next Now().
    WallClock::SetSourceForTests([&] { return fixed; });
    EXPECT_EQ(WallClock::Now(), fixed);
    fixed += Seconds(90);
    EXPECT_EQ(WallClock::Now(), At(1000000090));
    WallClock::SetSourceForTests(nullptr);
    // The fake time lies well below this bound, so passing proves the device clock is back.
    EXPECT_GT(WallClock::Now(), At(1600000000));
}

}  // namespace
