/*
 * Checks the countdown text against a table: negative times read as zero, fractions round up, so
 * 0.2 s gives 00:00:01, and from 86400 s on a day count goes in front.
 */
#include "sdk/rewards/time_left_text.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeLeftText, HoursMinutesSecondsWithDaysFromOneDayOn) {
  struct Case {
    double seconds;
    const char* text;
  };
  for (const Case c : {Case{-5, "00:00:00"}, Case{0, "00:00:00"}, Case{0.2, "00:00:01"}, Case{59, "00:00:59"},
                       Case{3600, "01:00:00"}, Case{10799.98, "03:00:00"}, Case{86399, "23:59:59"},
                       Case{86400, "1d 00:00:00"}, Case{90061, "1d 01:01:01"}, Case{12 * 86400 + 5, "12d 00:00:05"}}) {
    EXPECT_EQ(sdk::rewards::timeLeftText(c.seconds), c.text) << c.seconds;
  }
}

}  // namespace
