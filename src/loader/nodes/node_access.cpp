/*
 * Reaches the frame loop and global events through the engine's runtime, which is looked up again
 * on each call, so without an engine a subscription comes back empty and a global event is
 * dropped.
 */
#include "loader/nodes/node_access.h"

#include "loader/kp_settings.h"
#include "loader/nodes/sprite.h"
#include "platform/host/engine.h"
#include "platform/runtime/runtime.h"

namespace node_access {
namespace {

platform::Runtime* runtime() {
  platform::Engine* engine = KPSettings::sharedInstance().engine();
  return engine ? engine->runtime : nullptr;
}

}  // namespace

platform::Connection subscribeToFrames(std::function<void(double timeMs)> listener) {
  platform::Runtime* frames = runtime();
  // Nothing is remembered for later: a caller that subscribes before an engine is set must
  // subscribe again to get frames.
  if (!frames) return {};
  return frames->enterFrame.connect([listener = std::move(listener)](const platform::FrameEvent& frame) {
    listener(frame.time);
    return false;
  });
}

void sendGlobal(const platform::Event& event) {
  if (platform::Runtime* app = runtime()) app->events().dispatch(event);
}

void sendGlobalThenPerSprite(KPSprite& sprite, const char* global, const char* perSprite,
                             const platform::EventFields* userInfo) {
  // A global listener may remove the sprite: the per-sprite event then goes nowhere.
  const platform::ObjectHandle handle = sprite.handle();
  sendGlobal({global, handle, userInfo});
  // This half does not go through runtime(), so it needs only a living sprite.
  if (platform::DisplayObject* alive = platform::resolve(handle)) alive->dispatchEvent({perSprite, handle, userInfo});
}

}  // namespace node_access
