// window_habits: the window's size, position and full-screen state, kept from one run to the
// next in "window.json" in the documents folder (beside the settings, never inside them).
// A missing or broken file means the default window; a place that no display shows any more
// (a monitor was unplugged) is dropped and the window is centred instead.
#pragma once
#include <filesystem>
#include <optional>

struct SDL_Window;

namespace platform {

struct WindowHabits {
  int width = 0, height = 0;  // window units, of the window when it was last not full screen
  int x = 0, y = 0;
  bool fullScreen = false;
};

inline constexpr const char* kWindowHabitsFile = "window.json";

std::optional<WindowHabits> loadWindowHabits(const std::filesystem::path& file);
// True when written; a failure is one console line (the game goes on).
bool saveWindowHabits(const std::filesystem::path& file, const WindowHabits& habits);

// Opens the window as `habits` says, or `width` x `height` centred when they hold no size or a
// place off every display; `habits` then describes the window as opened.
SDL_Window* openWindow(const char* title, int width, int height, unsigned flags, WindowHabits& habits);
// Takes the window's size and place into `habits` unless it is full screen.
void noteWindowPlace(SDL_Window* window, WindowHabits& habits);

}  // namespace platform
