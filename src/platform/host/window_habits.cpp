/*
 * Stores a window's size, place and full-screen flag as JSON and opens an SDL window from them.
 * One WindowHabits record ties the functions together: what loadWindowHabits returns can go to
 * openWindow, which fills in a missing size or place, noteWindowPlace refreshes it from the live
 * window, and saveWindowHabits writes it out.
 */
#include "platform/host/window_habits.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "platform/files/file_io.h"
#include "platform/runtime/console.h"

namespace platform {

namespace {
constexpr int kSmallest = 160;  // window units; a smaller remembered size is not a habit
constexpr int kLargest = 16384;

// Any overlap is enough. A window at x = 1920 beside a lone display covering 0 to 1919 shares no
// pixel with it, so its place is dropped.
bool onSomeDisplay(const WindowHabits& habits) {
  const SDL_Rect window{habits.x, habits.y, habits.width, habits.height};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect display;
    if (SDL_GetDisplayBounds(i, &display) == 0 && SDL_HasIntersection(&window, &display)) return true;
  }
  return false;
}
}  // namespace

std::optional<WindowHabits> loadWindowHabits(const std::filesystem::path& file) {
  const std::optional<std::string> text = readFile(file);
  if (!text) return std::nullopt;
  // With exceptions off, broken text parses to a discarded value, which is no object and fails the
  // next test.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  auto integer = [&](const char* key) -> std::optional<int> {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_integer()) return std::nullopt;
    // Read at 64 bits before the range test, so 3000000000 is refused instead of wrapping in the
    // cast.
    const auto value = it->get<std::int64_t>();
    if (value < -kLargest || value > kLargest) return std::nullopt;
    return static_cast<int>(value);
  };
  const auto width = integer("width"), height = integer("height"), x = integer("x"), y = integer("y");
  // All four numbers or none; x and y may be negative, as on a display left of the main one.
  if (!width || !height || !x || !y || *width < kSmallest || *height < kSmallest) return std::nullopt;
  const auto full = json.find("fullScreen");
  return WindowHabits{*width, *height, *x, *y, full != json.end() && full->is_boolean() && full->get<bool>()};
}

bool saveWindowHabits(const std::filesystem::path& file, const WindowHabits& habits) {
  const nlohmann::json json = {{"width", habits.width},
                               {"height", habits.height},
                               {"x", habits.x},
                               {"y", habits.y},
                               {"fullScreen", habits.fullScreen}};
  std::string error;
  if (replaceFile(file, json.dump(2) + "\n", error)) return true;
  console("Window size not saved: " + error);
  return false;
}

SDL_Window* openWindow(const char* title, int width, int height, unsigned flags, WindowHabits& habits) {
  // A place counts only together with a size, otherwise the default 0, 0 would pass for a
  // remembered corner.
  const bool sized = habits.width > 0 && habits.height > 0;
  const bool placed = sized && onSomeDisplay(habits);
  if (!sized) {
    habits.width = width;
    habits.height = height;
  }
  const int x = placed ? habits.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = placed ? habits.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  SDL_Window* window = SDL_CreateWindow(title, x, y, habits.width, habits.height,
                                        flags | (habits.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (window && !placed) SDL_GetWindowPosition(window, &habits.x, &habits.y);
  return window;
}

void noteWindowPlace(SDL_Window* window, WindowHabits& habits) {
  // SDL's desktop full-screen flag contains the SDL_WINDOW_FULLSCREEN bit, so this test covers
  // both modes and the record keeps its last windowed size.
  if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowSize(window, &habits.width, &habits.height);
  SDL_GetWindowPosition(window, &habits.x, &habits.y);
}

}  // namespace platform
