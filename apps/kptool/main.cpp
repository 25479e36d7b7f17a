// kptool: document tools for level designers and the content checks.
//   kptool [--resources DIR] COMMAND ARGS...
// DIR is the resource folder documents and sheets are read from (default build/assets).
#include <filesystem>
#include <iostream>
#include <string_view>

#include "kptool_command.h"

namespace {

struct Command {
  std::string_view name;
  int (*run)(const KptoolContext&);
};

constexpr Command kCommands[] = {
    {"plist", kptoolPlist},
    {"inspect", kptoolInspect},
    {"render", kptoolRender},
};

int usage() {
  std::cerr << "usage: kptool [--resources DIR] COMMAND ARGS...\ncommands:";
  for (const Command& command : kCommands) std::cerr << ' ' << command.name;
  std::cerr << '\n';
  return kKptoolUsage;
}

}  // namespace

int main(int argc, char** argv) {
  KptoolContext context{"build/assets", {}};
  int next = 1;
  if (next + 1 < argc && std::string_view(argv[next]) == "--resources") {
    context.resources = argv[next + 1];
    next += 2;
  }
  // The loader joins image names onto the folder and the image library joins them again
  // onto its own: only an absolute folder means the same thing to both.
  std::error_code error;
  if (auto absolute = std::filesystem::absolute(context.resources, error); !error)
    context.resources = absolute.lexically_normal();
  if (next >= argc) return usage();
  const std::string_view name = argv[next];
  context.arguments.assign(argv + next + 1, argv + argc);
  for (const Command& command : kCommands)
    if (command.name == name) return command.run(context);
  return usage();
}
