/*
 * Runs the settings screen: sound, language, credits and two test buttons, one for the alerts and
 * one for the green background. A touch changes the state first and then redraws the label from
 * it, because labelFor derives each text from the current flags and language. A language change
 * goes further and rebuilds the texts of the menus. Labels are created empty here, and
 * updateMenuSettingsTexts fills them.
 */
#include "menus/settings_screen.h"

#include <nlohmann/json.hpp>

#include <string_view>

#include "app/alerts.h"
#include "app/game_context.h"
#include "app/localization_game.h"
#include "game/music.h"
#include "menus/about_screen.h"
#include "menus/main_menu.h"
#include "menus/menu_texts.h"
#include "menus/prison_choice.h"
#include "menus/wheel.h"
#include "platform/audio/audio.h"
#include "platform/display/group.h"
#include "platform/host/engine.h"
#include "platform/text/text.h"

namespace {

constexpr double kLabelOffsetX = 64, kLabelSize = 16;

const WheelScreen kSettingsScreen{"MENU_SETTINGS",
                                  &AppState::menuSettingsMainLayer,
                                  &AppState::buttonMenuSettingsTable,
                                  348,
                                  platform::Point{55.5, 27.3},
                                  menuSettingsTouchListener};

// Sound and green background name their present state, not what a touch would do. An unknown name,
// or the empty one of a button whose sprite is gone, gives an empty label.
std::string labelFor(const GameContext& game, std::string_view name) {
  if (name == "ButtonMenuSettingsMusic") return game.localizer.getString(game.appState.sfxOn ? "sfx on" : "sfx off");
  if (name == "ButtonMenuSettingsCredits") return game.localizer.getString("credits");
  if (name == "ButtonMenuSettingsReset") return game.localizer.getString("reset game");
  if (name == "ButtonMenuSettingsLanguage") return game.localizer.getString("language");
  if (name == "ButtonMenuSettingsAlerts") return "ALERTS";
  if (name == "ButtonMenuSettingsGreen") return game.switches.MODE_GREEN ? "GREEN BG ON" : "GREEN BG OFF";
  return "";
}

// Does nothing for a button without a label, such as the back button, so callers can pass any
// entry of the table.
void relabel(GameContext& game, const MenuButton& button) {
  if (auto* label = platform::resolveAs<platform::Text>(button.buttonText))
    label->setText(labelFor(game, buttonName(button)));
}

// The stored setting is the inverse of the flag: sfxOn false is saved as "soundOff" true. Without
// an engine or audio, switching off still changes and saves the state and merely skips the pause.
void switchSound(GameContext& game) {
  platform::Audio* audio = game.engine ? game.engine->audio : nullptr;
  if (game.appState.sfxOn) {
    game.settings.saveSetting("soundOff", true);
    game.appState.sfxOn = false;
    if (audio && audio->isPlaying(kMenuMusicChannel)) audio->pause(kMenuMusicChannel);
  } else {
    game.settings.saveSetting("soundOff", false);
    game.appState.sfxOn = true;
    // Called with sfxOn already true, so whatever it starts sees sound as switched on.
    resumeMusicAfterPauseOrSuspend(game);
  }
}

void nextLanguage(GameContext& game) {
  // If the main layer is gone the language stays as it is, but the texts are still rebuilt.
  if (auto* mainLayer = platform::resolveAs<platform::Group>(game.appState.menuMainMainLayer))
    switchToNextLanguage(game, *mainLayer);
  // Creating comes before filling, since new texts start out empty. The prison buttons have their
  // own refresh, because their numbers and times come from the world's progress and not from the
  // localizer.
  createMenuTexts(game);
  updateMenuTexts(game);
  updatePrisonButtons(game);
}

// Every alert text the game can show, the last one on top.
void previewAlerts(GameContext& game) {
  const Localizer& l = game.localizer;
  auto say = [&l](std::string_view key) { return l.getString(key); };
  const std::vector<std::string> ok = {say("OK")};
  auto show = [&](const std::string& title, const std::string& text, const std::vector<std::string>& buttons) {
    showAlert(game, title, text, buttons);
  };
  show(say("Game Center"), say("User is not logged into Game Center"), ok);
  show(say("Google Play Games"), say("User is not logged into Google Play Games"), ok);
  show(say("Fail"), say("User is not logged into Game Center"), ok);
  show(say("Need help?"), say("skip level"), {say("no thanks"), say("OK")});
  for (std::string_view tip : {"Tip 1 - Rotation", "Tip 2 - Stillo Button HERO", "Tip 3 - Rotate both ways",
                               "Tip 4 - use buttons", "Tip 5 - autorotation", "Tip 6 - skip levels", "Tip 7 - portals",
                               "Tip 8 - rocket fuel", "Tip 9 - smart batteries"})
    show(say(tip.substr(0, 5)), say(tip), ok);
  show(say("Network Error"), say("Please check your internet connection"), ok);
  show(say("Network Error"), say("Connection timed out"), ok);
  show(say("Network Error"), say("Web page not loaded!"), ok);
  show(say("Game Center"), say("Solve all levels first"), ok);
  show(say("leaderboards"), say("Solve all levels first"), ok);
  // The shared start and end of the world messages: worlds 1 to 3 put an upload line between them,
  // and world 4 joins them directly.
  const std::string solved = say(": all levels solved!") + "\n\n" + say("Congratulations!") + " ";
  const std::string again = say("Play levels again to get better!");
  show(say("world01"), solved + say("Now upload world time - APPLE") + "\n\n" + again, ok);
  show(say("world02"), solved + say("Now upload world time - GOOGLE") + "\n\n" + again, ok);
  show(say("world03"), solved + say("Now upload world time") + "\n\n" + again, ok);
  show(say("world04"), solved + again, ok);
  show(say("High Score Reported!"), "", {say("OK"), say("SHOW LEADERBOARDS")});
  show(say(""), say("uncompressing data error"), ok);
  show(say(""), say("uncompressing data"), ok);
  show(say(""), say("Watch level help videos!"), ok);
}

}  // namespace

void showMenuSettings(GameContext& game, bool forward) {
  if (forward) {
    // Coming from the main menu, the wheel starts at 360 instead of 0, the same position, so that
    // it turns the short way of 12 down to 348.
    showWheelScreen(game, kSettingsScreen, {.from = 12, .wheelFrom = 360});
  } else {
    showWheelScreen(game, kSettingsScreen, {.from = -12});
  }
}

void hideMenuSettings(GameContext& game, bool forward) {
  // Mirrors showMenuSettings: going forward the screen leaves to -12, the angle it comes back
  // from, and going back it leaves to 12, where it first came in.
  hideWheelScreen(game, kSettingsScreen, {.to = forward ? -12.0 : 12.0});
}

void menuSettingsTouchListener(GameContext& game, const MenuButton& button, const platform::TouchEvent& event) {
  const std::string_view name = buttonName(button);
  if (name == "ButtonMenuSettingsMusic") {
    // The flag has to change before relabel, which reads it: with sound on, a touch ends with the
    // "sfx off" text.
    switchSound(game);
    relabel(game, button);
    pressEffects(game, button, {event.x - 60, 0}, event);
  } else if (name == "ButtonMenuSettingsCredits") {
    hideMenuSettings(game, true);
    showMenuAbout(game, true);
    pressEffects(game, button, {event.x - 30, 0}, event);
  } else if (name == "ButtonMenuSettingsLanguage") {
    pressEffects(game, button, {319, 100}, event);
    nextLanguage(game);
  } else if (name == "ButtonMenuSettingsAlerts") {
    pressEffects(game, button, {0, 220}, event);
    previewAlerts(game);
  } else if (name == "ButtonMenuSettingsGreen") {
    game.switches.MODE_GREEN = !game.switches.MODE_GREEN;
    relabel(game, button);
    pressEffects(game, button, {event.x - 60, 0}, event);
  } else if (name == "ButtonMenuSettingsBack") {
    showMenuMain(game, false);
    hideMenuSettings(game, false);
    pressEffects(game, button, {0, 220}, event);
  }
  // "ButtonMenuSettingsReset" has no action, not even the press effects.
}

void createMenuSettingsTexts(GameContext& game) {
  auto* layer = platform::resolveAs<platform::Group>(game.appState.menuSettingsMainLayer);
  if (!layer) return;
  for (MenuButton& button : game.appState.buttonMenuSettingsTable) {
    // Clears the old texts before any skip, so repeated calls after language changes don't pile up
    // labels.
    removeButtonTexts(button);
    const platform::DisplayObject* sprite = platform::resolve(button.sprite);
    if (!sprite || buttonName(button) == "ButtonMenuSettingsBack") continue;
    auto& label = layer->add<platform::Text>("", game.fonts.menuFont, kLabelSize);
    // Anchored at the right edge, so a translation of another length still ends 64 points right of
    // the sprite's position.
    label.setAnchor(1, 0.5);
    label.setPosition(sprite->x() + kLabelOffsetX, sprite->y());
    label.setFillColor({1, 1, 1, 1});
    button.buttonText = label.handle();
  }
}

// Changes the text of existing labels and creates none, so createMenuSettingsTexts must have run
// before.
void updateMenuSettingsTexts(GameContext& game) {
  for (const MenuButton& button : game.appState.buttonMenuSettingsTable) relabel(game, button);
}
