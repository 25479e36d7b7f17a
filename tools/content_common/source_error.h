// The one failure of the content tools: a source that cannot be turned into content.
// The message names the problem; the tool's main adds the file and fails the build.
#pragma once

#include <stdexcept>
#include <string>

namespace content {

class SourceError : public std::runtime_error {
 public:
  explicit SourceError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace content
