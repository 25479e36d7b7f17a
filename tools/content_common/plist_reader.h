// Reads a property-list document the tools wrote back into a Plist, for tools that build on
// the output of others (levels look their sprites up in the sheet documents).
#pragma once

#include "plist.h"

#include <string>

namespace content {

Plist readPlistFile(const std::string& path);

}  // namespace content
