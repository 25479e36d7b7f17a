/*
 * Shows one world's prisons as numbered buttons with best times, and starts the one touched. The
 * texts are created empty, and updatePrisonButtons fills them from the world's progress and the
 * stored times before each show. A touch leads either back to the world choice or, for an open
 * prison, to a delayed start. The chosen number travels through the app state, because the start
 * call takes no argument.
 */
#include "menus/prison_choice.h"

#include <cstdio>

#include "app/delayed_call.h"
#include "app/format_time.h"
#include "app/game_context.h"
#include "app/settings_keys.h"
#include "loader/nodes/sprite.h"
#include "menus/menu_texts.h"
#include "menus/wheel.h"
#include "menus/world_choice.h"
#include "platform/display/group.h"
#include "platform/text/text.h"

namespace {

constexpr double kNumberOffsetX = 8, kNumberOffsetY = -6, kNumberSize = 16;
constexpr double kTimeOffsetX = 4, kTimeOffsetY = 10, kTimeSize = 10;
constexpr double kStartDelayMs = 300;
constexpr platform::Color kWhite{1, 1, 1, 1}, kClosedGrey{128 / 255.f, 128 / 255.f, 128 / 255.f, 1},
    kOpenTimeGrey{140 / 255.f, 140 / 255.f, 140 / 255.f, 1}, kTimeTextGrey{200 / 255.f, 200 / 255.f, 200 / 255.f, 1};
constexpr std::string_view kBack = "ButtonMenuChoosePrisonBack";

// The result screen counts replays in levelTries; this hook starts that count afresh.
void prisonScreenShown(GameContext& game) { game.appState.levelTries = 0; }

const WheelScreen kPrisonScreen{"MENU_PRISON",
                                &AppState::menuChoosePrisonMainLayer,
                                &AppState::buttonMenuChoosePrisonTable,
                                336,
                                platform::Point{58.5, 26},
                                menuChoosePrisonTouchListener,
                                prisonScreenShown};

// Pads to two places: 7 gives "07", 12 stays "12". The buffer has room for any int, sign included.
std::string twoDigits(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", number);
  return text;
}

}  // namespace

void updatePrisonButtons(GameContext& game) {
  const World& world = game.world(game.currentWorld);
  for (const MenuButton& button : game.appState.buttonMenuChoosePrisonTable) {
    auto* sprite = platform::resolveAs<KPSprite>(button.sprite);
    auto* number = platform::resolveAs<platform::Text>(button.buttonText);
    auto* time = platform::resolveAs<platform::Text>(button.buttonTime);
    // The back button has no texts, and a button that lacks one of its objects is left as it is.
    if (!sprite || sprite->kpUniqueName == kBack || !number || !time) continue;
    const int n = firstNumberInName(sprite->kpUniqueName);
    for (platform::DisplayObject* object :
         {static_cast<platform::DisplayObject*>(sprite), static_cast<platform::DisplayObject*>(number),
          static_cast<platform::DisplayObject*>(time)})
      object->setVisible(true);
    number->setText(twoDigits(n));
    // With highestLevel 3, prisons 1 to 3 show their stored time and frame 2, while 4 and up turn
    // grey with "--:--" and frame 1.
    if (n <= world.highestLevel) {
      number->setFillColor(kWhite);
      time->setFillColor(kOpenTimeGrey);
      time->setText(formatTime(game.settings.loadNumber(levelTimeKey(game.currentWorld, n))));
      sprite->setAnimationFrame(2);
    } else {
      number->setFillColor(kClosedGrey);
      time->setFillColor(kClosedGrey);
      time->setText("--:--");
      sprite->setAnimationFrame(1);
    }
  }
}

void showMenuChoosePrison(GameContext& game, bool forward) {
  // Refreshed before the turn starts, since a level just played may have changed a time or opened
  // a prison.
  updatePrisonButtons(game);
  if (forward) {
    showWheelScreen(game, kPrisonScreen, {.from = 12});
  } else {
    showWheelScreen(game, kPrisonScreen, {.from = -12, .bringWheelBack = true, .delaySeconds = 1.0});
  }
}

void hideMenuChoosePrison(GameContext& game, bool forward) {
  if (forward) {
    hideWheelScreen(game, kPrisonScreen, {.to = -12, .wheelAway = true});
  } else {
    hideWheelScreen(game, kPrisonScreen, {.to = 12});
  }
}

void menuChoosePrisonTouchListener(GameContext& game, const MenuButton& button, const platform::TouchEvent& event) {
  const std::string_view name = buttonName(button);
  if (name == kBack) {
    showMenuChooseWorld(game, false);
    hideMenuChoosePrison(game, false);
    pressEffects(game, button, {0, 210}, event);
    return;
  }
  const World& world = game.world(game.currentWorld);
  const int n = firstNumberInName(name);
  // A name without digits gives 0 and is refused here, as is a closed prison: with highestLevel 3
  // a touch on 4 ends without press effects.
  if (n < 1 || n > world.highestLevel || n > world.maxLevel) return;
  // One prison per visit: no second prison, and no way back while the first one starts.
  detachButtonListeners(game, kPrisonScreen);
  // Must be set before the delayed call runs, which carries no number of its own.
  game.appState.loadedLevelNumber = n;
  pressEffects(game, button, {event.x + 50, 0}, event);
  // The callback holds a reference to the game, so the game must still exist when the delay ends.
  performWithDelay(game, kStartDelayMs,
                   [&game](const DelayedCallArgument&) { callScreen(game.screens.startChosenLevel); });
}

void createMenuChoosePrisonTexts(GameContext& game) {
  auto* layer = platform::resolveAs<platform::Group>(game.appState.menuChoosePrisonMainLayer);
  if (!layer) return;
  for (MenuButton& button : game.appState.buttonMenuChoosePrisonTable) {
    // Done before the skip below, so rebuilding never stacks texts and a button without a sprite
    // loses its old ones.
    removeButtonTexts(button);
    const platform::DisplayObject* sprite = platform::resolve(button.sprite);
    if (!sprite || buttonName(button) == kBack) continue;
    auto& number = layer->add<platform::Text>("", game.fonts.menuFont, kNumberSize);
    number.setPosition(sprite->x() + kNumberOffsetX, sprite->y() + kNumberOffsetY);
    // This colour and the one of the time hold until updatePrisonButtons sets the open or closed
    // colours.
    number.setFillColor(kWhite);
    button.buttonText = number.handle();
    auto& time = layer->add<platform::Text>("", "Arial", kTimeSize);
    time.setPosition(sprite->x() + kTimeOffsetX, sprite->y() + kTimeOffsetY);
    time.setFillColor(kTimeTextGrey);
    button.buttonTime = time.handle();
  }
}
