// kptool's commands: each takes the words after its name and returns the exit status.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

struct KptoolContext {
  std::filesystem::path resources;   // --resources DIR, default build/assets
  std::vector<std::string> arguments;  // the words after the command name
};

// Exit statuses shared by every command.
inline constexpr int kKptoolOk = 0;
inline constexpr int kKptoolFailed = 1;
inline constexpr int kKptoolUsage = 2;

int kptoolPlist(const KptoolContext& context);
int kptoolInspect(const KptoolContext& context);
int kptoolRender(const KptoolContext& context);
