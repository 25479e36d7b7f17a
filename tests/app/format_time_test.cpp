/*
 * Checks formatTime with a table: negative times give "--:--", fractions are cut (671.9 reads
 * 11:11), and without hours the text stops at 60:00, so 3725 seconds read 60:00 there but 1:02:05
 * with hours.
 */
#include "app/format_time.h"

#include <gtest/gtest.h>

TEST(FormatTime, MinutesSecondsAndHours) {
  struct Case {
    double seconds;
    bool withHours;
    const char* text;
  } cases[] = {
      {-1, false, "--:--"},   {-1, true, "--:--"},    {0, false, "00:00"},
      {9, false, "00:09"},    {671, false, "11:11"},  {3599, false, "59:59"},
      {3600, false, "60:00"}, {3725, false, "60:00"}, {3725, true, "1:02:05"},
      {1000, true, "0:16:40"}, {36000, true, "10:00:00"}, {671.9, false, "11:11"},
      {-5, false, "--:--"},   // only a damaged file holds other negative times
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatTime(c.seconds, c.withHours), c.text) << c.seconds << " " << c.withHours;
}
