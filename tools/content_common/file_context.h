// Names the source file in any failure raised while working on it.
#pragma once

#include "source_error.h"

#include <string>

namespace content {

template <class Work>
auto inFile(const std::string& path, Work&& work) -> decltype(work()) {
  try {
    return work();
  } catch (const SourceError& e) {
    std::string message = e.what();
    if (message.rfind(path + ": ", 0) == 0) throw;
    throw SourceError(path + ": " + message);
  }
}

// The tool's main: runs it and turns a SourceError into one line on stderr and exit status 1.
int runTool(const char* tool, int (*body)(int, char**), int argc, char** argv);

}  // namespace content
