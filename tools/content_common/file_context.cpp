/*
 * Runs a tool's body and returns its status, or 1 after an exception; those other than SourceError
 * are reported under the tool's name.
 */
#include "file_context.h"

#include <exception>
#include <iostream>

namespace content {

int runTool(const char* tool, int (*body)(int, char**), int argc, char** argv) {
  try {
    return body(argc, argv);
  } catch (const SourceError& e) {
    std::cerr << "error: " << e.what() << "\n";
  } catch (const std::exception& e) {
    std::cerr << tool << ": " << e.what() << "\n";
  }
  return 1;
}

}  // namespace content
