// host: owns the platform modules for one run and drives the frame loop.
// With a window it opens a resizable, high-DPI-aware SDL window (F11 toggles full screen,
// F3 the physics debug overlay) and draws the stage through its viewport every frame. Headless it draws nothing
// until asked: screenshots render the 320 x 480 content off-screen with the same code.
// Window and headless runs deliver input the same way: touches in content points.
#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/display/group.h"
#include "platform/display/viewport.h"
#include "platform/files/files.h"
#include "platform/host/engine.h"
#include "platform/host/window_habits.h"
#include "platform/input/input.h"
#include "platform/particles/particles.h"
#include "platform/render/render.h"
#include "platform/runtime/runtime.h"

namespace platform {

class HeadlessCanvas;
class HostFrame;

struct HostOptions {
  bool window = true;
  ClockMode clock = ClockMode::realTime;
  std::uint64_t seed = Random::kDefaultSeed;
  std::filesystem::path resourceFolder;  // empty: the standard folders
  std::filesystem::path documentsFolder;
  std::string title = "Stillo! 2";
  int windowWidth = 0, windowHeight = 0;  // window units at start; 0: most of the screen's height
  // The game's window habits: size, place and full screen kept in the documents folder, and a
  // suspend when another window takes the focus (scripted runs keep neither).
  bool desktopHabits = false;
  Color background{0, 0, 0, 1};
};

class Host {
 public:
  explicit Host(const HostOptions& options);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // False when no renderer could be made (the console said why).
  bool ok() const { return renderer_ != nullptr; }
  Engine& engine() { return engine_; }
  Runtime& runtime() { return runtime_; }
  Group& stage() { return *stage_; }
  Input& input() { return input_; }
  Files& files() { return files_; }
  Renderer& renderer() { return *renderer_; }
  const Viewport& viewport() const { return viewport_; }

  // Delivers pending window events as input; false once the window was closed.
  bool pollEvents();
  // Runs frames on the wall clock until the window closes.
  void runRealTime();
  // Writes the content area at one pixel per point.
  bool saveScreenshot(const std::string& file);
  bool quitRequested() const { return quit_; }

  // The physics world's debug overlay, drawn above the whole stage for level work; off at
  // start. World points are drawn in the coordinates of `space` (the group the bodies' objects
  // live in, such as a level's shifted and turned main layer), or of the content while it has
  // none or it is gone.
  void setPhysicsDebug(bool on);
  bool physicsDebug() const;
  void setPhysicsDebugSpace(ObjectHandle space);

 private:
  void updateViewport();
  void present();
  void toggleFullScreen();
  double fullScreenScale() const;  // the content's scale were the window full screen

  HostOptions options_;
  Files files_;
  Runtime runtime_;
  std::unique_ptr<Group> stage_;
  Input input_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<HeadlessCanvas> canvas_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Particles> particles_;
  std::unique_ptr<HostFrame> frame_;  // what the window and screenshots show
  Viewport viewport_;
  Engine engine_;
  WindowHabits habits_;
  bool cursorShown_ = true;
  double pixelsPerWindowUnit_ = 1;
  bool deviceScaleChosen_ = false;
  bool quit_ = false;
};

}  // namespace platform
