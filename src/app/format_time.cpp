#include "app/format_time.h"

#include <cmath>
#include <cstdio>

std::string formatTime(double seconds, bool withHours) {
  // Negative or unreadable times only come from "no time" (-1) or a damaged settings file.
  if (!(seconds >= 0)) return "--:--";
  const long long total = static_cast<long long>(std::floor(std::fmin(seconds, 1e15)));
  const long long s = total % 60, m = total / 60 % 60, h = total / 3600;
  char text[48];
  if (withHours)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, s);
  else if (total >= 3600)
    return "60:00";
  else
    std::snprintf(text, sizeof text, "%02lld:%02lld", m, s);
  return text;
}
