// bench_runtime: the cost of one runtime frame with many delayed calls and tweens, and of
// one settings save (the whole table, written safely to disk).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/settings_keys.h"
#include "app/settings_store.h"
#include "platform/runtime/runtime.h"

namespace {

void frameWithTweens(benchmark::State& state) {
  platform::Runtime runtime;
  auto value = std::make_shared<double>(0);
  for (int i = 0; i < state.range(0); ++i)
    runtime.tweens().tween(platform::valueTarget(value), 1.3, {.value = 1.8},
                           {.ease = platform::easing::inOutSine, .repeatCount = 0, .reflect = true});
  for (auto _ : state) runtime.runFrame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(frameWithTweens)->Arg(10)->Arg(100)->Arg(1000);

void frameWithDueTimers(benchmark::State& state) {
  platform::Runtime runtime;
  long fired = 0;
  for (int i = 0; i < state.range(0); ++i)
    runtime.timers().performWithDelay(1, [&](const platform::TimerEvent&) { ++fired; }, 0);
  for (auto _ : state) runtime.runFrame();
  benchmark::DoNotOptimize(fired);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(frameWithDueTimers)->Arg(10)->Arg(100)->Arg(1000);

// A full table: every level time, world time, skip entry and flag.
void settingsSave(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("stillo-bench-" + std::to_string(::getpid()));
  SettingsStore store(folder / "settings.json");
  for (int w = 1; w <= 4; ++w) {
    for (int level = 1; level <= 25; ++level) store.saveSetting(levelTimeKey(w, level), 100 + level);
    store.saveSetting(worldTimeKey(w), 2600);
    store.saveSetting(skipWorldKey(w), 0);
  }
  int time = 0;
  for (auto _ : state) store.saveSetting("playingTime", ++time);
  std::filesystem::remove_all(folder);
}
BENCHMARK(settingsSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
