// node_access: the frame loop and the application-wide events, as the nodes reach them.
// Nodes run on the engine the loader settings were given; without one (a document read with
// no platform) they stay still and their events go nowhere.
#pragma once
#include <functional>

#include "platform/runtime/connection.h"
#include "platform/runtime/event.h"

class KPSprite;

namespace platform {
class Runtime;
}

namespace node_access {

// The per-frame event; the listener gets the event time in milliseconds and stays for as long
// as the connection lives. An empty connection without an engine.
platform::Connection subscribeToFrames(std::function<void(double timeMs)> listener);

void sendGlobal(const platform::Event& event);
// The application-wide event first, then the same event to the sprite's own listeners.
void sendGlobalThenPerSprite(KPSprite& sprite, const char* global, const char* perSprite,
                             const platform::EventFields* userInfo = nullptr);

}  // namespace node_access
