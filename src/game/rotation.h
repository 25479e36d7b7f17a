// rotation: the player turns the prison, not the characters. A finger circling the world
// background's light turns the level layer by the change of its angle about the light's
// position, at most 6 degrees a touch event; gravity then points down the screen:
// (10 sin θ, 10 cos θ) in the level's own coordinates, θ the layer's rotation (never wrapped).
// The angle change is taken the short way round, so a finger crossing the line left of the
// centre (where atan2 jumps between +180 and -180) keeps turning the way it moves.
// Auto-rotating levels turn by themselves and ignore the finger.
#pragma once
#include "app/game_context.h"
#include "platform/input/input_events.h"

// Gravity for layer angle θ (degrees).
platform::Vec2 gravityForAngle(double degrees);
void setGravityFromAngle(GameContext& game, double degrees);
// The step by which the layer turns when a finger moves from angle φ1 to φ2 (degrees).
double rotationStep(double phi1, double phi2);

// The layer angle θ, 0 without a level.
double levelAngle(const GameContext& game);
// Turns the layer by `degrees` and gravity with it.
void turnLevel(GameContext& game, double degrees);

bool rotationTouchListener(GameContext& game, const platform::TouchEvent& event);
bool deadZoneTouchListener(const platform::TouchEvent& event);
void attachRotationTouchListener(GameContext& game);
void detachRotationTouchListener(GameContext& game);
// Whether the player may turn the cell now (the touch listener is on and no auto-rotation).
bool playerMayTurnLevel(const GameContext& game);

// Step 9 of the frame.
void autoRotateLevel(GameContext& game);

void showGameUIGearWheel(GameContext& game);
void hideGameUIGearWheel(GameContext& game);
