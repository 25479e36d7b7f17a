/*
 * Reads real time from two clocks: the steady one never runs backwards, while the system one
 * follows clock adjustments.
 */
#include "platform/runtime/clock.h"

#include <chrono>

namespace platform {

double wallClockMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t secondsSince1970() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace platform
