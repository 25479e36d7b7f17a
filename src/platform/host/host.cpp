/*
 * Builds the platform modules in dependency order, lends them to the application through
 * `engine_`, and drives the game from SDL events and the runtime's clock. With a window, events go
 * through `pollEvents` to the input module and each draw event ends in `present`; headless, the
 * same modules run on an off-screen canvas of the content's size. Physics steps, sprite animation
 * and drawing hang on the runtime's events, so the runtime alone decides their pace. `viewport_`
 * is shared state: resizing rewrites it, and both input and drawing read it. Teardown order is
 * explicit, because the modules hold references to each other.
 */
#include "platform/host/host.h"

#include <SDL_image.h>

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/display/animated_sprite.h"
#include "platform/display/image_library.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_debug.h"
#include "platform/render/render_headless.h"
#include "platform/runtime/console.h"
#include "platform/text/text_fonts.h"

namespace platform {
namespace {

// A portrait window of the content's shape, most of the screen high.
void windowSize(const HostOptions& o, int& width, int& height) {
  width = o.windowWidth;
  height = o.windowHeight;
  // A requested size counts only when both sides are positive; one alone is dropped.
  if (width > 0 && height > 0) return;
  SDL_Rect usable{0, 0, 640, 960};
  SDL_GetDisplayUsableBounds(0, &usable);
  // A usable height of 1040 gives 936 by 624. If the bounds query fails, the preset 960 gives 864
  // by 576.
  height = std::max(480, usable.h * 9 / 10);
  width = height * 2 / 3;
}

Files filesFor(const HostOptions& o) {
  if (o.resourceFolder.empty() && o.documentsFolder.empty()) return Files();
  return Files(o.resourceFolder.empty() ? Files::standardResourceFolder() : o.resourceFolder,
               o.documentsFolder.empty() ? Files::standardDocumentsFolder() : o.documentsFolder);
}

}  // namespace

// The stage with the physics overlay above it; kept out of the tree so that nothing the
// game adds to the stage can cover the overlay.
class HostFrame : public DisplayObject {
 public:
  // Keeps references to the stage and the world, so the frame must be destroyed before either.
  HostFrame(const Group& stage, const PhysicsWorld& world) : DisplayObject(Kind::line), stage_(stage), overlay_(world) {
    overlay_.setVisible(false);
  }
  PhysicsDebugOverlay& overlay() { return overlay_; }
  void setOverlaySpace(ObjectHandle space) { overlaySpace_ = space; }
  void draw(DrawList& list, const Affine& toTarget, float alpha) const override {
    // The stage is not a child here, so its visibility, transform and alpha have to be applied by
    // hand, as for the overlay below.
    if (stage_.isShown())
      stage_.draw(list, toTarget * stage_.localTransform(), alpha * static_cast<float>(stage_.alpha()));
    if (!overlay_.isShown()) return;
    // The handle is resolved anew at each draw, so a space object that has since been removed
    // leaves the overlay at the frame's own origin instead of a dangling pointer.
    const DisplayObject* space = resolve(overlaySpace_);
    const Affine toSpace = space ? space->contentTransform() : Affine::place(0, 0, 0, 1, 1);
    overlay_.draw(list, toTarget * toSpace * overlay_.localTransform(), alpha * static_cast<float>(overlay_.alpha()));
  }

 private:
  const Group& stage_;
  PhysicsDebugOverlay overlay_;
  ObjectHandle overlaySpace_;
};

Host::Host(const HostOptions& options)
    : options_(options),
      files_(filesFor(options)),
      runtime_(options.clock, options.seed),
      stage_(std::make_unique<Group>()),
      input_(*stage_) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A failed start is only reported. Construction goes on, and later code tests `window_`, `sdl_`
  // and `renderer_` for null.
  if (SDL_Init(options.window ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : SDL_INIT_EVENTS) != 0)
    console(std::string("SDL could not start: ") + SDL_GetError());
  // A game controller is one more input device of the window; without one nothing changes.
  if (options.window && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    console(std::string("Game controllers unavailable: ") + SDL_GetError());
  IMG_Init(IMG_INIT_PNG);
  images().setResourceFolder(files_.resourceFolder());
  fonts().setResourceFolder(files_.resourceFolder());

  if (options.window) {
    int width = 0, height = 0;
    windowSize(options, width, height);
    // Habits must be loaded before the window opens, since `openWindow` takes them. No readable
    // file means defaults.
    if (options.desktopHabits)
      habits_ = loadWindowHabits(files_.documentPath(kWindowHabitsFile)).value_or(WindowHabits{});
    window_ =
        openWindow(options.title.c_str(), width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI, habits_);
    if (window_) {
      sdl_ = SDL_CreateRenderer(window_, -1,
                                SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
      // Software drawing is the fallback when no accelerated renderer with vsync and target
      // textures can be had.
      if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (sdl_) renderer_ = std::make_unique<Renderer>(sdl_);
    if (!renderer_) console(std::string("The window could not be opened: ") + SDL_GetError());
  } else {
    canvas_ = std::make_unique<HeadlessCanvas>(static_cast<int>(kContentWidth), static_cast<int>(kContentHeight));
    if (canvas_->ok()) renderer_ = std::make_unique<Renderer>(canvas_->renderer().sdl());
  }
  // Needs `window_` and `sdl_` settled, because it measures the renderer's output.
  updateViewport();

  audio_ = Audio::open();
  followFrames(*audio_, runtime_);
  physics_ = std::make_unique<PhysicsWorld>();
  physics_->setPoseSink([](ObjectHandle object, const BodyPose& pose) {
    // A body may outlast its display object; the handle then resolves to null and the pose is
    // dropped.
    if (DisplayObject* o = resolve(object)) o->setPoseFromBody(pose.position.x, pose.position.y, pose.rotation);
  });
  frame_ = std::make_unique<HostFrame>(*stage_, *physics_);
  particles_ = std::make_unique<Particles>(runtime_, stage_.get());
  runtime_.enterFrame.add([](const FrameEvent&) {
    // Advances by the fixed frame length, not measured time, so animation keeps step with the
    // frames run.
    advanceAnimatedSprites(FrameClock::kFrameMs);
    return false;
  });
  runtime_.physicsStep.add([this](const FrameEvent&) {
    physics_->step();
    return false;
  });
  runtime_.draw.add([this](const FrameEvent&) {
    present();
    return false;
  });

  engine_.runtime = &runtime_;
  engine_.files = &files_;
  engine_.stage = stage_.get();
  engine_.input = &input_;
  // Stays null when no renderer could be made, so users of the record must check it.
  engine_.renderer = renderer_.get();
  engine_.viewport = &viewport_;
  engine_.audio = audio_.get();
  engine_.physics = physics_.get();
  engine_.particles = particles_.get();
}

// Habits are saved only if a window was opened, so a failed start does not overwrite them.
Host::~Host() {
  // The tree goes first: its objects may still talk to physics, audio and the renderer.
  if (window_ && options_.desktopHabits) saveWindowHabits(files_.documentPath(kWindowHabitsFile), habits_);
  frame_.reset();
  stage_.reset();
  particles_.reset();
  physics_.reset();
  audio_.reset();
  // In headless mode the renderer draws through the canvas's SDL renderer, so it goes before the
  // canvas.
  renderer_.reset();
  canvas_.reset();
  images().clear();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (window_) SDL_DestroyWindow(window_);
}

void Host::updateViewport() {
  if (!window_ || !sdl_) {
    viewport_ = Viewport::zoomEven(static_cast<int>(kContentWidth), static_cast<int>(kContentHeight));
    images().setDeviceScale(1);
    return;
  }
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(sdl_, &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  // Converts window units to pixels: a window 800 units wide with 1600 pixels of output gives 2. A
  // zero width gives 1, avoiding a division by zero.
  pixelsPerWindowUnit_ = ww > 0 ? static_cast<double>(pw) / ww : 1;
  viewport_ = Viewport::forWindow(pw, ph);
  // Image variants are chosen once, for the largest the window gets: full screen on its
  // display, so that F11 stays sharp; a smaller window draws them scaled down.
  if (!deviceScaleChosen_) images().setDeviceScale(std::max(viewport_.scale, fullScreenScale()));
  deviceScaleChosen_ = true;
}

double Host::fullScreenScale() const {
  SDL_DisplayMode mode;
  // Returning 0 on failure lets the caller's `max` fall back to the current viewport scale. A
  // negative display index becomes display 0.
  if (SDL_GetDesktopDisplayMode(std::max(SDL_GetWindowDisplayIndex(window_), 0), &mode) != 0) return 0;
  return Viewport::forWindow(static_cast<int>(mode.w * pixelsPerWindowUnit_),
                             static_cast<int>(mode.h * pixelsPerWindowUnit_))
      .scale;
}

void Host::toggleFullScreen() {
  // The desktop flag contains the plain full-screen bit, so this is true in either full-screen
  // mode.
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  habits_.fullScreen = !full;
}

bool Host::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      input_.system(SystemEventType::applicationExit);
      quit_ = true;
      continue;
    }
    // Done before the event is handed to input, which then maps positions with the new viewport.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateViewport();
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED))
      noteWindowPlace(window_, habits_);
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && window_) {
      // Key repeats are swallowed without toggling, so holding the key does not flip the mode back
      // and forth.
      if (!e.key.repeat) toggleFullScreen();
      continue;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3) {
      if (!e.key.repeat) setPhysicsDebug(!physicsDebug());
      continue;
    }
    const bool focus = e.type == SDL_WINDOWEVENT &&
                       (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
    // Without desktop habits the game never hears of focus changes.
    if (focus && !options_.desktopHabits) continue;
    input_.handleSdlEvent(e, viewport_, pixelsPerWindowUnit_, runtime_.now());
  }
  return !quit_;
}

void Host::present() {
  if (!window_ || !renderer_) return;  // headless: pixels are made only when asked for
  // SDL is called only when the wanted cursor state changes.
  if (const bool shown = input_.cursorShown(runtime_.now()); shown != cursorShown_) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    cursorShown_ = shown;
  }
  renderer_->drawFrame(*frame_, viewport_, options_.background);
  SDL_RenderPresent(sdl_);
}

void Host::runRealTime() {
  input_.system(SystemEventType::applicationStart);
  while (!quit_ && !runtime_.exitRequested()) {
    // The result of `pollEvents` is not needed here, as the loop condition reads `quit_` itself.
    const int due = runtime_.runDueFrames(static_cast<double>(SDL_GetTicks64()), [this] { pollEvents(); });
    // Sleeps briefly when no frame was due, so waiting does not occupy a whole core.
    if (due == 0) SDL_Delay(1);
  }
}

bool Host::saveScreenshot(const std::string& file) {
  // Works headless too, and includes the physics overlay if it is visible.
  return renderer_ && renderer_->saveContentPng(*frame_, file, options_.background);
}

// The overlay's own visibility is the only record of this setting, so F3 and callers cannot
// disagree.
void Host::setPhysicsDebug(bool on) { frame_->overlay().setVisible(on); }
bool Host::physicsDebug() const { return frame_->overlay().isVisible(); }
void Host::setPhysicsDebugSpace(ObjectHandle space) { frame_->setOverlaySpace(space); }

}  // namespace platform
