/*
 * Hands each line to one shared sink, or to stdout when none is set. Scopes swap that sink and
 * restore the one they replaced, so nested scopes must end in reverse order.
 */
#include "platform/runtime/console.h"

#include <cstdio>

namespace platform {
namespace {
ConsoleSink& currentSink() {
  static ConsoleSink sink;
  return sink;
}
}  // namespace

void console(std::string_view line) {
  if (auto& sink = currentSink()) {
    sink(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

ConsoleSinkScope::ConsoleSinkScope(ConsoleSink sink) : previous_(std::move(currentSink())) {
  currentSink() = std::move(sink);
}

ConsoleSinkScope::~ConsoleSinkScope() { currentSink() = std::move(previous_); }

// lines_ is declared before scope_, so it exists before the sink is installed and outlives it.
ConsoleCapture::ConsoleCapture() : scope_([this](std::string_view line) { lines_.emplace_back(line); }) {}

bool ConsoleCapture::contains(std::string_view text) const {
  for (const auto& line : lines_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace platform
