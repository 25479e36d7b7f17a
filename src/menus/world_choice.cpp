/*
 * Runs the world choice: it fills the tiles with names and times, takes locks off and answers
 * presses. A show brings times and locks up to date and then passes kWorldScreen to the wheel
 * code, which sends touches to the listener here once the turn is over. The texts have to be
 * created before a refresh or a language update, since both skip a tile whose text is absent.
 * Pressing an open world records it and moves on to the prison choice.
 */
#include "menus/world_choice.h"

#include <nlohmann/json.hpp>

#include <string_view>

#include "app/format_time.h"
#include "app/game_context.h"
#include "app/settings_keys.h"
#include "menus/main_menu.h"
#include "menus/menu_texts.h"
#include "menus/prison_choice.h"
#include "menus/wheel.h"
#include "menus/world_time.h"
#include "platform/display/group.h"
#include "platform/text/text.h"

namespace {

constexpr double kLabelOffsetX = 53, kLabelOffsetY = -36, kLabelSize = 16;
constexpr double kLabelWrap = 114;  // the tile's name plate holds two lines this wide
constexpr double kTimeOffsetX = 35, kTimeOffsetY = -6, kTimeSize = 10;
constexpr platform::Color kTimeColor{200 / 255.f, 200 / 255.f, 200 / 255.f, 1};

// A world button; its bolt starts at (touch x + boltX, 0) when fromTouch, else at (boltX, boltY).
struct WorldButton {
  std::string_view uniqueName;
  int world;
  bool fromTouch;
  double boltX, boltY;
};

constexpr WorldButton kWorldButtons[] = {
    {"ButtonMenuChooseWorld01", 1, true, -30, 0},
    {"ButtonMenuChooseWorld02", 2, true, 60, 0},
    {"ButtonMenuChooseWorld03", 3, false, 0, 130},
    {"ButtonMenuChooseWorld04", 4, false, 319, 100},
};

// Lives at namespace scope because the wheel's listeners and tween completions keep a reference to
// it.
const WheelScreen kWorldScreen{"MENU_WORLD", &AppState::menuChooseWorldMainLayer, &AppState::buttonMenuChooseWorldTable,
                               348,          platform::Point{55.5, 27.3},         menuChooseWorldTouchListener};

// Null for a button that is no world tile, such as the back button; callers use that to skip it.
const WorldButton* worldButtonOf(const MenuButton& button) {
  for (const WorldButton& world : kWorldButtons)
    if (world.uniqueName == buttonName(button)) return &world;
  return nullptr;
}

// World 1 is always open; a lock the document lacks closes nothing.
bool lockIsHidden(const GameContext& game, int world) {
  if (world <= 1) return true;
  const platform::DisplayObject* lock = platform::resolve(game.appState.worldLocks.at(static_cast<std::size_t>(world)));
  return !lock || !lock->isVisible();
}

// Times stored and shown, locks of finished worlds' successors taken off.
void refreshWorldChoice(GameContext& game) {
  // Indexed by world number, so element 0 stays unused.
  std::array<double, kNumberOfWorlds + 1> times{};
  nlohmann::json stored = nlohmann::json::object();
  for (int world = 1; world <= kNumberOfWorlds; ++world) {
    times[world] = computeWorldTimeNeeded(game, world);
    // An unfinished world has time 0 here but is saved as -1, and its tile reads "-:--:--".
    stored[worldTimeKey(world)] = times[world] > 0 ? times[world] : -1;
  }
  game.settings.saveSettings(stored);
  for (const MenuButton& button : game.appState.buttonMenuChooseWorldTable) {
    const WorldButton* world = worldButtonOf(button);
    auto* time = platform::resolveAs<platform::Text>(button.buttonTime);
    const platform::DisplayObject* sprite = platform::resolve(button.sprite);
    if (!world || !time || !sprite) continue;
    const double t = times[world->world];
    time->setText(t > 0 ? formatTime(t, true) : "-:--:--");
    time->setPosition(sprite->x() + kTimeOffsetX, sprite->y() + kTimeOffsetY);
  }
  // The flag of one world opens the next: finishedInfoShown of world 1 hides the lock of world 2.
  // Locks are only taken off here, not put back.
  for (int world = 2; world <= kNumberOfWorlds; ++world)
    if (game.world(world - 1).finishedInfoShown)
      if (platform::DisplayObject* lock = platform::resolve(game.appState.worldLocks[world])) lock->setVisible(false);
}

}  // namespace

void showMenuChooseWorld(GameContext& game, bool forward) {
  // Done before the turn starts, so the tiles swing in with their new times and locks.
  refreshWorldChoice(game);
  if (forward) {
    // Coming from the main menu the wheel is set to 360, so that it turns 12 degrees back to 348,
    // the same way as the layer going from 12 to 0.
    showWheelScreen(game, kWorldScreen, {.from = 12, .wheelFrom = 360});
  } else {
    showWheelScreen(game, kWorldScreen, {.from = -12});
  }
}

void hideMenuChooseWorld(GameContext& game, bool forward) {
  // Opposite to the side the next screen comes from: forward this layer leaves to -12 while the
  // new one starts at 12.
  hideWheelScreen(game, kWorldScreen, {.to = forward ? -12.0 : 12.0});
}

void menuChooseWorldTouchListener(GameContext& game, const MenuButton& button, const platform::TouchEvent& event) {
  if (buttonName(button) == "ButtonMenuChooseWorldBack") {
    showMenuMain(game, false);
    hideMenuChooseWorld(game, false);
    pressEffects(game, button, {0, 180}, event);
    return;
  }
  const WorldButton* world = worldButtonOf(button);
  if (!world) return;
  // A closed world does nothing at all: no pulse, bolt or thunder.
  if (!lockIsHidden(game, world->world) || !game.world(world->world).implemented) return;
  // Set before the prison choice is shown, so that its show already finds the new world.
  game.currentWorld = world->world;
  game.settings.saveSetting("lastWorldPlayed", world->world);
  showMenuChoosePrison(game, true);
  hideMenuChooseWorld(game, true);
  // Example: a touch at x 100 starts the bolt at (70, 0) for world 1, while for world 4 it starts
  // at (319, 100) wherever the finger is.
  pressEffects(
      game, button,
      world->fromTouch ? platform::Point{event.x + world->boltX, 0} : platform::Point{world->boltX, world->boltY},
      event);
}

void createMenuChooseWorldTexts(GameContext& game) {
  auto* layer = platform::resolveAs<platform::Group>(game.appState.menuChooseWorldMainLayer);
  if (!layer) return;
  for (MenuButton& button : game.appState.buttonMenuChooseWorldTable) {
    // Old texts go first, so creating them again for another font leaves no second set on the
    // tiles.
    removeButtonTexts(button);
    const platform::DisplayObject* sprite = platform::resolve(button.sprite);
    if (!sprite || !worldButtonOf(button)) continue;
    auto& label = layer->add<platform::Text>("", game.fonts.menuFont, kLabelSize, kLabelWrap);
    // Anchored at the middle of its right edge, so a longer name grows to the left and a second
    // line spreads evenly up and down.
    label.setAnchor(1, 0.5);
    label.setAlign(platform::TextAlign::right);
    label.setPosition(sprite->x() + kLabelOffsetX, sprite->y() + kLabelOffsetY);
    label.setFillColor({1, 1, 1, 1});
    button.buttonText = label.handle();
    // The time stays in Arial whatever the menu font is, and remains empty until the next show
    // fills it.
    auto& time = layer->add<platform::Text>("", "Arial", kTimeSize);
    time.setPosition(sprite->x() + kTimeOffsetX, sprite->y() + kTimeOffsetY);
    time.setFillColor(kTimeColor);
    button.buttonTime = time.handle();
  }
}

// Only names depend on the language; world 3, for example, takes the string "world03". Times are
// left to refreshWorldChoice.
void updateMenuChooseWorldTexts(GameContext& game) {
  for (const MenuButton& button : game.appState.buttonMenuChooseWorldTable) {
    const WorldButton* world = worldButtonOf(button);
    if (auto* label = platform::resolveAs<platform::Text>(button.buttonText); world && label)
      label->setText(game.localizer.getString("world0" + std::to_string(world->world)));
  }
}
