/*
 * Runs the root screen of the menu wheel: turns it in and out, answers its buttons and puts labels
 * on them. The static button table ties a sprite's name to a localization key, and both label
 * functions look buttons up in it. Labels are made empty first and filled in a second pass, so the
 * texts can be set again without rebuilding them. The touch listener hands over by starting the
 * next screen's show and this screen's hide together.
 */
#include "menus/main_menu.h"

#include <string_view>

#include "app/game_context.h"
#include "menus/menu_texts.h"
#include "menus/settings_screen.h"
#include "menus/wheel.h"
#include "menus/world_choice.h"
#include "platform/display/group.h"
#include "platform/text/text.h"

namespace {

constexpr double kLabelOffsetX = 64, kLabelSize = 16, kBoltOffsetX = 60;

struct MainButton {
  std::string_view uniqueName;
  std::string_view label;  // localization key
};

constexpr MainButton kMainButtons[] = {
    {"ButtonMenuMainStart", "play"},
    {"ButtonMenuMainSettings", "options"},
    {"ButtonMenuMainApps", "more apps"},
};

const WheelScreen kMainScreen{"MENU_MAIN",  &AppState::menuMainMainLayer, &AppState::buttonMenuMainTable, 0,
                              std::nullopt, menuMainTouchListener};

// A button whose sprite is gone has the name "", which matches no entry, so it gives null like an
// unknown button.
const MainButton* mainButtonOf(const MenuButton& button) {
  for (const MainButton& main : kMainButtons)
    if (main.uniqueName == buttonName(button)) return &main;
  return nullptr;
}

}  // namespace

void showMenuMain(GameContext& game, bool forward) {
  if (forward) {
    showWheelScreen(game, kMainScreen, {.from = 12, .fromAlpha = 0, .wheelFrom = 12});
  } else {
    showWheelScreen(game, kMainScreen, {.from = -12, .fromAlpha = 0.6, .wheelFrom = -12});
  }
}

void hideMenuMain(GameContext& game, bool forward) {
  // The main menu is the root: it only ever turns out forward.
  hideWheelScreen(game, kMainScreen, {.to = -12, .hideBrake = false});
}

// "ButtonMenuMainApps" matches neither branch, so a touch on it changes nothing and gives no press
// effects.
void menuMainTouchListener(GameContext& game, const MenuButton& button, const platform::TouchEvent& event) {
  const std::string_view name = buttonName(button);
  if (name == "ButtonMenuMainStart") {
    showMenuChooseWorld(game, true);
    hideMenuMain(game, true);
    pressEffects(game, button, {event.x + kBoltOffsetX, 0}, event);
  } else if (name == "ButtonMenuMainSettings") {
    hideMenuMain(game, true);
    showMenuSettings(game, true);
    pressEffects(game, button, {event.x - kBoltOffsetX, 0}, event);
  }
}

void createMenuMainTexts(GameContext& game) {
  auto* layer = platform::resolveAs<platform::Group>(game.appState.menuMainMainLayer);
  if (!layer) return;
  for (MenuButton& button : game.appState.buttonMenuMainTable) {
    // Removing the old label and clearing the handle come before the skip below, so a second call
    // leaves no duplicate and a skipped button keeps no stale handle.
    if (platform::DisplayObject* old = platform::resolve(button.buttonText)) old->removeSelf();
    button.buttonText = {};
    const platform::DisplayObject* sprite = platform::resolve(button.sprite);
    if (!sprite || !mainButtonOf(button)) continue;
    auto& label = layer->add<platform::Text>("", game.fonts.menuFont, kLabelSize);
    // The right edge is fixed, so longer words grow to the left: with the sprite at x 100 each
    // label ends at 164.
    label.setAnchor(1, 0.5);
    label.setPosition(sprite->x() + kLabelOffsetX, sprite->y());
    label.setFillColor({1, 1, 1, 1});
    button.buttonText = label.handle();
  }
  // The subtitle stays in front of everything on the layer.
  if (platform::DisplayObject* subtitle = platform::resolve(game.gameState.logoSubtile)) subtitle->toFront();
}

void updateMenuMainTexts(GameContext& game) {
  for (const MenuButton& button : game.appState.buttonMenuMainTable) {
    const MainButton* main = mainButtonOf(button);
    auto* label = platform::resolveAs<platform::Text>(button.buttonText);
    if (main && label) label->setText(game.localizer.getString(main->label));
  }
}
