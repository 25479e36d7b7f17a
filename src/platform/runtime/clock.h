// clock: the two readings of real time the platform offers.
// `wallClockMs` is a monotonic millisecond count for hosts that pace frames; game logic never
// reads it (it runs on FrameClock). `secondsSince1970` is the system time, for records such
// as the time of the first start.
#pragma once
#include <cstdint>

namespace platform {

double wallClockMs();
std::int64_t secondsSince1970();

}  // namespace platform
