// The checks a compiled document must pass before it is written: what the game looks up must
// be there, what the document refers to must exist, and bodies must not sit directly in the
// main layer (set-up shifts its direct children for display, bodies must not move with them).
#pragma once

#include "level_facts.h"

#include <string>
#include <vector>

namespace levels {

// Every problem found, one message each; empty when the document is sound.
std::vector<std::string> checkLevel(const LevelFacts& facts);

}  // namespace levels
