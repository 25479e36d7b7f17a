// state_dump: the shared records, the settings table and the open alerts as one JSON
// document, keys named after the fields (each record's forEachField names them). A display
// object appears as its position, rotation, alpha and visibility, its frame when animated and
// its body's name, velocity and switches when it has one, or null once it is gone.
#pragma once
#include <nlohmann/json.hpp>

struct GameContext;

nlohmann::json dumpGameState(const GameContext& game);
