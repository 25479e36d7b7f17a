// state_dump: the shared records, the settings table and the open alerts as one JSON
// document, keys named after the fields. A display object appears as its position,
// rotation, alpha and visibility, or null once it is gone.
#pragma once
#include <nlohmann/json.hpp>

struct GameContext;

nlohmann::json dumpGameState(const GameContext& game);
