// element_support: what the element rules share. Contact callbacks run inside the physics step,
// where a body must not be deactivated, moved or turned; such changes wait on a one-shot timer
// that belongs to the attempt and does nothing once that attempt has been torn down.
#pragma once
#include <functional>
#include <string_view>

#include "app/game_context.h"
#include "game/who.h"
#include "loader/kappel_loader.h"

// Runs `step` once, `delayMs` later, unless the attempt that asked for it has ended by then.
void afterInAttempt(GameContext& game, double delayMs, std::function<void()> step);
// Hides the element at once and deactivates its body 10 ms later.
void hideAndDeactivateLater(GameContext& game, platform::ObjectHandle element);
KPSprite* levelSprite(GameContext& game, std::string_view uniqueName);
KPSprite* characterSprite(GameContext& game, Who who);
int kappelTag(Who who);
// The began phase of a begin-or-end route.
bool contactBegan(const KPCollisionEvent& event);
