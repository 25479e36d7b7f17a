/*
 * Turns key events into the calls that touches make. The key listener acts on most presses at
 * once, but for turn keys it only records bits in heldTurnKeys; the per-frame listener reads those
 * bits and turns the level, so the turn follows frames and not key repeat. The stillo and pause
 * keys test the touch listeners' ids, so they work only while the matching button is attached.
 */
#include "game/desktop_controls.h"

#include "game/characters.h"
#include "game/game_ui.h"
#include "game/rotation.h"
#include "platform/host/engine.h"
#include "platform/input/input.h"
#include "platform/runtime/runtime.h"

namespace {

// A key that turns the cell while held: which way, and its bit among the held keys.
struct TurnKey {
  std::string_view name;
  int direction;  // +1 clockwise
  std::uint32_t bit;
};

// Each key has a bit of its own, so with Left and A both held, releasing one leaves the other
// turning the cell.
constexpr TurnKey kTurnKeys[] = {
    {"left", -1, 1u << 0},
    {"a", -1, 1u << 1},
    {"controller leftshoulder", -1, 1u << 2},
    {"controller left", -1, 1u << 3},
    {"right", +1, 1u << 4},
    {"d", +1, 1u << 5},
    {"controller rightshoulder", +1, 1u << 6},
    {"controller right", +1, 1u << 7},
};

void pressStillo(GameContext& game, Who who) {
  // Only while the button listens (playing, with presses left or the character held).
  if (character(game, who).buttonListener) stilloButtonPressed(game, who);
}

}  // namespace

void installDesktopControls(GameContext& game) {
  GameState& g = game.gameState;
  // A set desktopKeyListener marks the work as done, so a repeated call adds no second pair of
  // listeners.
  if (!game.engine || !game.engine->input || !game.runtime || g.desktopKeyListener) return;
  g.desktopKeyListener = game.engine->input->keys().add(
      [&game](const platform::KeyEvent& event) { return desktopKeyListener(game, event); });
  g.desktopTurnListener = game.runtime->enterFrame.add([&game](const platform::FrameEvent&) {
    turnWithHeldKeys(game);
    return false;
  });
}

bool desktopKeyListener(GameContext& game, const platform::KeyEvent& event) {
  GameState& g = game.gameState;
  const bool down = event.phase == platform::KeyPhase::down;
  for (const TurnKey& key : kTurnKeys)
    if (event.keyName == key.name) {
      // Left and D held together give 1 | 32 = 33; releasing Left clears its bit and leaves 32.
      g.heldTurnKeys = down ? g.heldTurnKeys | key.bit : g.heldTurnKeys & ~key.bit;
      return true;
    }
  // The press of controller b is handled below in either branch, so its release is claimed as
  // well.
  if (!down) return event.keyName == "controller b";
  if (event.keyName == "space" || event.keyName == "controller a") {
    pressStillo(game, Who::hero);
  } else if (event.keyName == "left shift" || event.keyName == "right shift") {
    pressStillo(game, Who::brother);
  } else if (event.keyName == "controller b") {
    if (game.appState.userIsViewing == "GAME_SCREEN") {
      pressStillo(game, Who::brother);
    } else if (game.engine && game.engine->input) {
      // Down and up are sent together as one full press, so the back key is not left held.
      game.engine->input->key("back", platform::KeyPhase::down);
      game.engine->input->key("back", platform::KeyPhase::up);
    }
  } else if (event.keyName == "p" || event.keyName == "controller start") {
    // The id is set by attachPlayListeners and stays set during a pause, so the same key can
    // resume.
    if (g.pauseButtonListener) {
      if (game.appState.gamePaused)
        unPauseGame(game);
      else
        pauseGame(game);
    }
  } else {
    return false;
  }
  return true;
}

void turnWithHeldKeys(GameContext& game) {
  const std::uint32_t held = game.gameState.heldTurnKeys;
  // The bits stay set while turning is barred, so a key still held takes effect again once it is
  // allowed.
  if (!held || !playerMayTurnLevel(game)) return;
  bool left = false, right = false;
  for (const TurnKey& key : kTurnKeys)
    if (held & key.bit) (key.direction < 0 ? left : right) = true;
  if (left == right) return;  // both ways at once cancel out
  turnLevel(game, (right ? 1 : -1) * kKeyTurnDegreesPerFrame);
}
