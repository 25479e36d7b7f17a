// console: the one place every console line of the game goes through.
// Lines are printed verbatim to standard output; tests install a sink to capture them.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

void console(std::string_view line);

using ConsoleSink = std::function<void(std::string_view)>;

// Replaces standard output as the destination until the returned scope ends.
class ConsoleSinkScope {
 public:
  explicit ConsoleSinkScope(ConsoleSink sink);
  ~ConsoleSinkScope();
  ConsoleSinkScope(const ConsoleSinkScope&) = delete;
  ConsoleSinkScope& operator=(const ConsoleSinkScope&) = delete;

 private:
  ConsoleSink previous_;
};

// Collects every line printed while it lives.
class ConsoleCapture {
 public:
  ConsoleCapture();
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  ConsoleSinkScope scope_;
};

}  // namespace platform
