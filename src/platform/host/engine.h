// engine: the platform modules handed to the application, in one record.
// The host (window or headless) owns them; the record only points at them, so a test can
// fill in just the parts it needs. The audio, physics and particle modules hang in their own slots.
#pragma once
#include "platform/display/viewport.h"

namespace platform {

class Runtime;
class Files;
class Group;
class Input;
class Renderer;
class Audio;
class PhysicsWorld;
class Particles;

struct Engine {
  Runtime* runtime = nullptr;
  Files* files = nullptr;
  Group* stage = nullptr;  // the display root: the content area's 320 x 480 points
  Input* input = nullptr;
  Renderer* renderer = nullptr;
  const Viewport* viewport = nullptr;  // the content's current placement in the window
  Audio* audio = nullptr;
  PhysicsWorld* physics = nullptr;
  Particles* particles = nullptr;

  // Content coordinates of the visible area's top-left corner.
  double originX() const { return viewport ? viewport->originX() : 0; }
  double originY() const { return viewport ? viewport->originY() : 0; }
};

}  // namespace platform
