// system_info: what the operating system tells about itself and its user.
#pragma once
#include <string>

namespace platform {

// The operating system's name ("Linux", "Windows", "Mac OS X", …).
std::string operatingSystemName();
// The language code of the user's first preferred locale as the system writes it ("de",
// "pt", …), or "" when the system names none.
std::string preferredLanguage();

}  // namespace platform
