// formatTime: seconds as "m:ss"-style text for level, world and total times.
// -1 (no time yet) gives "--:--". Minutes and seconds get two digits; with hours the text is
// "h:mm:ss" with the hours as they are. Without hours, an hour or more shows as "60:00".
#pragma once
#include <string>

std::string formatTime(double seconds, bool withHours = false);
