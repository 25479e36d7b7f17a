/*
 * Turns the level's main layer, by the player's finger or by an automatic step, and gives the
 * physics world a gravity to match. The layer's rotation is the one source of the angle: both
 * paths change it first and then derive gravity from it. Touches arrive through a listener on
 * parallaxLight, whose id in gameState also shows whether it is attached. The gear wheel of the
 * current world is decoration driven from here.
 */
#include "game/rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/game_access.h"

namespace {

constexpr double kMaxStep = 6;
constexpr double kDegrees = 180 / std::numbers::pi;

platform::ObjectHandle currentGear(const GameContext& game) {
  // Keeps the index inside the array when currentWorld is out of range; world 0, for example, gets
  // the gear of world 1.
  const int world = std::clamp(game.currentWorld, 1, kNumberOfWorlds);
  return game.gameState.myRotatingGear[static_cast<std::size_t>(world - 1)];
}

void showTouchMarker(GameContext& game, const platform::TouchEvent& event, bool shown) {
  if (!game.switches.MODE_SHOW_TOUCH) return;
  platform::DisplayObject* marker = objectOf(game.gameState.myFingerTouch);
  if (!marker) return;
  marker->setVisible(shown);
  if (shown) marker->setPosition(event.x, event.y);
}

}  // namespace

// Straight down on the screen, expressed in the axes of the turned layer. The strength stays 10:
// an angle of 0 gives (0, 10), 90 gives (10, 0).
platform::Vec2 gravityForAngle(double degrees) {
  const double radians = degrees / kDegrees;
  return {static_cast<float>(10 * std::sin(radians)), static_cast<float>(10 * std::cos(radians))};
}

void setGravityFromAngle(GameContext& game, double degrees) {
  if (platform::PhysicsWorld* world = physicsOf(game)) world->setGravity(gravityForAngle(degrees));
}

double rotationStep(double phi1, double phi2) {
  // From 170 to -170 the raw difference is 340; wrapped it is -20, limited to -6. Without the wrap
  // the limit would give +6 and turn the level the wrong way.
  double step = std::remainder(phi1 - phi2, 360.0);  // the short way round, -180 ... 180
  return std::clamp(step, -kMaxStep, kMaxStep);
}

double levelAngle(const GameContext& game) {
  const platform::DisplayObject* layer = objectOf(game.levelObjects.levelMainLayer);
  return layer ? layer->rotation() : 0;
}

void turnLevel(GameContext& game, double degrees) {
  platform::DisplayObject* layer = objectOf(game.levelObjects.levelMainLayer);
  if (!layer) return;
  layer->setRotation(layer->rotation() + degrees);
  setGravityFromAngle(game, layer->rotation());
}

bool rotationTouchListener(GameContext& game, const platform::TouchEvent& event) {
  // While the level turns by itself the touch is still consumed, but it changes nothing.
  if (game.appState.levelAutoRotation != 0) return true;
  GameState& state = game.gameState;
  platform::DisplayObject* area = objectOf(game.appState.parallaxLight);
  platform::DisplayObject* layer = objectOf(game.levelObjects.levelMainLayer);
  if (event.phase == platform::TouchPhase::began) {
    state.touchAreaX1 = event.x;
    state.touchAreaY1 = event.y;
    showTouchMarker(game, event, true);
  } else if (event.phase == platform::TouchPhase::moved) {
    // With no earlier point stored, the drag is measured from where the touch started.
    if (!state.touchAreaX1) {
      state.touchAreaX1 = event.xStart;
      state.touchAreaY1 = event.yStart;
    }
    const double cx = area ? area->x() : 160, cy = area ? area->y() : 192;
    const double phi1 = std::atan2(*state.touchAreaY1 - cy, *state.touchAreaX1 - cx) * kDegrees;
    const double phi2 = std::atan2(event.y - cy, event.x - cx) * kDegrees;
    // The step is old angle minus new, hence the subtraction: a finger moving from 10 to 13
    // degrees gives -3 and turns the layer by +3.
    if (layer) layer->setRotation(layer->rotation() - rotationStep(phi1, phi2));
    // The finger's full movement is taken over even when the step was limited, so the rest of a
    // fast swipe is dropped and not caught up later.
    state.touchAreaX1 = event.x;
    state.touchAreaY1 = event.y;
    showTouchMarker(game, event, true);
  } else {
    showTouchMarker(game, event, false);
  }
  setGravityFromAngle(game, levelAngle(game));
  return true;
}

bool deadZoneTouchListener(const platform::TouchEvent&) { return true; }

void attachRotationTouchListener(GameContext& game) {
  platform::DisplayObject* area = objectOf(game.appState.parallaxLight);
  // An id of 0 means no listener; the check prevents a second one, which would turn the level
  // twice per movement.
  if (!area || game.gameState.rotationTouchListener) return;
  game.gameState.rotationTouchListener =
      area->addTouchListener([&game](const platform::TouchEvent& event) { return rotationTouchListener(game, event); });
}

void detachRotationTouchListener(GameContext& game) {
  if (platform::DisplayObject* area = objectOf(game.appState.parallaxLight))
    area->removeTouchListener(game.gameState.rotationTouchListener);
  game.gameState.rotationTouchListener = 0;
}

bool playerMayTurnLevel(const GameContext& game) {
  return game.gameState.rotationTouchListener != 0 && game.appState.levelAutoRotation == 0;
}

void autoRotateLevel(GameContext& game) {
  const double step = game.appState.levelAutoRotation;
  if (step == 0) return;
  turnLevel(game, step);
  // The gear runs against the level at double rate: a level at 30 degrees puts it at -60.
  if (platform::DisplayObject* gear = objectOf(currentGear(game))) gear->setRotation(levelAngle(game) * -2);
}

void showGameUIGearWheel(GameContext& game) {
  platform::DisplayObject* gear = objectOf(currentGear(game));
  if (!gear) return;
  gear->setRotation(1);
  gear->setVisible(true);
  gear->toFront();
  // Slides in after the delay from wherever the gear stands, normally the -160 where
  // hideGameUIGearWheel leaves it.
  tweenObject(game, currentGear(game), 0.4, {.x = 24}, {.delay = 0.9, .ease = platform::easing::outQuad});
}

void hideGameUIGearWheel(GameContext& game) {
  tweenObject(game, currentGear(game), 0.6, {.x = -160}, {.delay = 0.1, .ease = platform::easing::outQuad});
}
