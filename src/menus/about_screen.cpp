/*
 * Shows the credits screen on the menu wheel, swaps the menu music for the credits music while it
 * is up, and lays out its texts. Showing fades the menu music out and turns the wheel; the shown
 * hook then pauses that music and starts the credits sound, and hiding undoes both. Texts are made
 * in two steps: creation places empty text objects and stores their handles in the app state, and
 * the update fills in the localized strings through those handles.
 */
#include "menus/about_screen.h"

#include <string>

#include "app/game_context.h"
#include "game/music.h"
#include "menus/menu_texts.h"
#include "menus/settings_screen.h"
#include "menus/wheel.h"
#include "platform/audio/audio.h"
#include "platform/display/group.h"
#include "platform/files/files.h"
#include "platform/files/open_address.h"
#include "platform/host/engine.h"
#include "platform/runtime/console.h"
#include "platform/text/text.h"

namespace {

constexpr int kCreditsChannel = 16;
constexpr int kCreditLines = 15;
constexpr double kFadeMs = 500;  // the turn's 0.7 s less 200 ms
constexpr double kMakerOffsetX = 5, kMakerOffsetY = -2, kMakerSize = 16;

void aboutScreenShown(GameContext& game);

const WheelScreen kAboutScreen{"MENU_ABOUT",
                               &AppState::menuAboutMainLayer,
                               &AppState::buttonMenuAboutTable,
                               336,
                               platform::Point{58.5, 26},
                               menuAboutTouchListener,
                               aboutScreenShown};

// Null without an engine as well as without audio, so callers need a single test.
platform::Audio* audioOf(GameContext& game) { return game.engine ? game.engine->audio : nullptr; }

bool russian(const GameContext& game) { return game.localizer.getCurrentLanguageName() == "language_ru"; }

// Where credit line i (1 … 15) stands on the resting screen: in pairs, a gap after each pair.
double creditLineY(bool russianLayout, int i) {
  const int pair = (i - 1) / 2;
  if (russianLayout) return 104 + 16 * i + 5 * pair + (i == 15 ? 2 : 0);
  return 110 + 16 * i + 7 * pair + (i == 13 ? 2 : 0);
}

void aboutScreenShown(GameContext& game) {
  platform::Audio* audio = audioOf(game);
  if (!audio) return;
  if (audio->isPlaying(kMenuMusicChannel)) {
    audio->pause(kMenuMusicChannel);
    platform::console("Paused menu music!");
  }
  // A non-null audio came from game.engine, so the engine needs no test of its own here. The
  // credits sound depends on the sound effects setting.
  if (game.appState.sfxOn && game.engine->files) {
    game.appState.musicCredits = audio->loadSound(game.engine->files->resourcePath("Credits.mp3").string());
    audio->play(game.appState.musicCredits, {.channel = kCreditsChannel, .loops = -1});
    platform::console("Started credits music!");
  }
}

}  // namespace

void showMenuAbout(GameContext& game, bool forward) {
  if (platform::Audio* audio = audioOf(game); audio && audio->isPlaying(kMenuMusicChannel)) {
    // This lowers the volume and leaves the channel playing; aboutScreenShown pauses it later.
    audio->fade(kMenuMusicChannel, kFadeMs, 0);
    platform::console("Fade out menu music!");
  }
  showWheelScreen(game, kAboutScreen, {.from = forward ? 12.0 : -12.0});
}

void hideMenuAbout(GameContext& game, bool forward) {
  hideWheelScreen(game, kAboutScreen, {.to = forward ? -12.0 : 12.0, .invisibleAtEnd = false});
  // The menu music was paused by aboutScreenShown, so it has to be resumed before the test below
  // can find it playing and fade it back up from 0.
  resumeMusicAfterPauseOrSuspend(game);
  platform::Audio* audio = audioOf(game);
  if (!audio) return;
  if (audio->isPlaying(kMenuMusicChannel)) {
    audio->fade(kMenuMusicChannel, kFadeMs, 1);
    platform::console("Fade in menu music!");
  }
  if (game.appState.sfxOn && audio->isPlaying(kCreditsChannel)) {
    // The channel is stopped before its sound is disposed of, and the handle is cleared so that it
    // no longer names a disposed sound.
    audio->stop(kCreditsChannel);
    audio->dispose(game.appState.musicCredits);
    game.appState.musicCredits = {};
    platform::console("Disposed credits music!");
  }
}

void menuAboutTouchListener(GameContext& game, const MenuButton& button, const platform::TouchEvent& event) {
  const std::string_view name = buttonName(button);
  if (name == "ButtonMenuAboutBack") {
    showMenuSettings(game, false);
    hideMenuAbout(game, false);
    pressEffects(game, button, {0, 220}, event);
  } else if (name == "ButtonMenuAboutLarkspin") {
    pressEffects(game, button, {319, 180}, event);
    if (game.engine && game.engine->files)
      platform::openAddress(game.localizer.getString("larkspin link"), game.engine->files->resourceFolder());
  }
}

// May be called again: the old label and lines are removed before new ones are made. The new texts
// stay empty until updateMenuAboutTexts runs.
void createMenuAboutTexts(GameContext& game) {
  auto* layer = platform::resolveAs<platform::Group>(game.appState.menuAboutMainLayer);
  if (!layer) return;
  for (MenuButton& button : game.appState.buttonMenuAboutTable) {
    removeButtonTexts(button);
    const platform::DisplayObject* sprite = platform::resolve(button.sprite);
    if (!sprite || buttonName(button) != "ButtonMenuAboutLarkspin") continue;
    auto& label = layer->add<platform::Text>("", game.fonts.menuFont, kMakerSize);
    label.setPosition(sprite->x() + kMakerOffsetX, sprite->y() + kMakerOffsetY);
    label.setFillColor({1, 1, 1, 1});
    button.buttonText = label.handle();
  }
  std::vector<platform::ObjectHandle>& lines = game.appState.aboutText;
  // A handle whose object is already gone resolves to null and is skipped.
  for (platform::ObjectHandle line : lines)
    if (platform::DisplayObject* old = platform::resolve(line)) old->removeSelf();
  lines.clear();
  const bool russianLayout = russian(game);
  for (int i = 1; i <= kCreditLines; ++i) {
    auto& line = layer->add<platform::Text>("", game.fonts.menuFont, russianLayout ? 16 : 14);
    // creditLineY gives places on the resting screen, while the text is a child of the layer, so
    // the point is converted first.
    const platform::Point at = restingToLayer(game, {160, creditLineY(russianLayout, i)});
    line.setPosition(at.x, at.y);
    // Odd lines are white and even lines black, which sets the two lines of a pair apart.
    const float shade = i % 2 == 1 ? 1.f : 0.f;
    line.setFillColor({shade, shade, shade, 1});
    lines.push_back(line.handle());
  }
}

// Changes the strings alone. Text size and line positions were fixed at creation for the language
// of that time, so a switch to or from Russian needs createMenuAboutTexts first.
void updateMenuAboutTexts(GameContext& game) {
  for (const MenuButton& button : game.appState.buttonMenuAboutTable)
    if (auto* label = platform::resolveAs<platform::Text>(button.buttonText))
      label->setText(game.localizer.getString("larkspin domain"));
  const bool russianLayout = russian(game);
  const std::vector<platform::ObjectHandle>& lines = game.appState.aboutText;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (auto* line = platform::resolveAs<platform::Text>(lines[i])) {
      const int number = static_cast<int>(i) + 1;
      // Lines 14 and 15 belong to the Russian layout only.
      line->setText(russianLayout || number <= 13 ? game.localizer.getString("credits text " + std::to_string(number))
                                                  : "");
    }
}
