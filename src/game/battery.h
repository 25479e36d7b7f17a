// battery: a level's single battery is steered, not carried: set-up makes it weightless and
// holds it where it stands with a soft target joint (damping ratio 50, maximum force 10) that
// play moves: every frame it rocks (2 degrees a frame, turning back every 90 frames) and, while
// both brothers play, it is drawn to the point 250 away from their midpoint, at right angles to
// the line between them, on the side it is already on. Collected by either brother it opens
// every battery door.
#pragma once
#include "app/game_context.h"
#include "loader/collision_routing.h"

void prepareBattery(GameContext& game);
void releaseBattery(GameContext& game);
// Every frame while playing.
void steerBattery(GameContext& game);
void heroOrBrotherBatteryCollision(GameContext& game, const KPCollisionEvent& event);
// Where the battery is drawn to, from the three places (points of the level layer).
platform::Vec2 batteryTarget(platform::Vec2 hero, platform::Vec2 brother, platform::Vec2 battery);
