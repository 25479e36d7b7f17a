// The world choice, prison choice, settings and about screens, driven through the real game
// from its main menu by taps on their buttons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/localization_languages.h"
#include "app/settings_keys.h"
#include "menu_game.h"
#include "menus/prison_choice.h"
#include "platform/audio/audio.h"

namespace {

// Walks the menu screens of a running game and checks what they show, store and play. Each test
// starts its own MenuGame, which already stands on the main menu, and moves on by tapping buttons
// found by name in the screen's table or by the back key. Waiting for userIsViewing to name the
// new screen comes before the next tap, since a screen takes input once its turn is over. State is
// then read from the game's appState, its settings and the audio channels.
constexpr int kMenuChannel = 1, kCreditsChannel = 16;

// Must be called with the main menu in view, as the tap goes to the place of its start button.
void toWorldChoice(MenuGame& g) {
  g.press(g.game.appState.buttonMenuMainTable, "ButtonMenuMainStart");
  g.runUntilViewing("MENU_WORLD");
}

// Expects the main menu in view and a world that is open; a locked one ignores the tap and the
// wait would run out.
void toPrisonChoice(MenuGame& g, int world) {
  toWorldChoice(g);
  g.press(g.game.appState.buttonMenuChooseWorldTable, "ButtonMenuChooseWorld0" + std::to_string(world));
  g.runUntilViewing("MENU_PRISON");
}

std::string worldTime(MenuGame& g, int world) {
  return MenuGame::text(
      g.button(g.game.appState.buttonMenuChooseWorldTable, "ButtonMenuChooseWorld0" + std::to_string(world))
          .buttonTime);
}

// False both for a lock that is hidden and for one that no longer exists. The locks are indexed by
// the world's number.
bool lockShown(MenuGame& g, int world) {
  const platform::DisplayObject* lock = platform::resolve(g.game.appState.worldLocks[world]);
  return lock && lock->isVisible();
}

TEST(WorldChoice, NewGameHasNoWorldTimesAndThreeLocks) {
  MenuGame g("new_game");
  toWorldChoice(g);
  for (int world = 1; world <= 4; ++world) {
    EXPECT_EQ(worldTime(g, world), "-:--:--") << world;
    EXPECT_EQ(g.game.settings.loadNumber(worldTimeKey(world)), -1) << world;
    // World 1 is open from the start, so locks show on worlds 2 to 4.
    EXPECT_EQ(lockShown(g, world), world > 1) << world;
  }
  // A closed world does nothing: no press pulse, the screen keeps the input.
  g.press(g.game.appState.buttonMenuChooseWorldTable, "ButtonMenuChooseWorld03");
  // Gives a wrongly accepted press time to turn the screen away before the checks.
  g.runSeconds(1.2);
  EXPECT_EQ(g.game.appState.userIsViewing, "MENU_WORLD");
  EXPECT_TRUE(g.game.appState.buttonAnimationIsOver);
  EXPECT_EQ(g.game.currentWorld, 1);
}

// The stored times add up to the world's time: 25 levels of 40 s are 1000 s, shown as 0:16:40.
// With level 25 missing, the other 24 would make 960 s, yet the world shows the placeholder and
// stores -1.
TEST(WorldChoice, WorldTimeCountsOnlyWhenTheLastLevelHasATime) {
  struct Case {
    const char* name;
    bool timeForLevel25;
    const char* shown;
    double stored;
  };
  for (const Case c : {Case{"solved", true, "0:16:40", 1000}, Case{"seeded", false, "-:--:--", -1}}) {
    MenuGame g(c.name);
    // Both cases have reached level 25, so the missing time alone makes the difference.
    g.game.world(1).highestLevel = 25;
    for (int level = 1; level <= 25; ++level)
      if (level < 25 || c.timeForLevel25) g.game.settings.saveSetting(levelTimeKey(1, level), 40);
    toWorldChoice(g);
    EXPECT_EQ(worldTime(g, 1), c.shown) << c.name;
    EXPECT_EQ(g.game.settings.loadNumber(worldTimeKey(1)), c.stored) << c.name;
  }
}

TEST(WorldChoice, AFinishedWorldOpensTheNextForGood) {
  MenuGame g("finished");
  toWorldChoice(g);
  EXPECT_TRUE(lockShown(g, 2));
  g.press(g.game.appState.buttonMenuChooseWorldTable, "ButtonMenuChooseWorldBack");
  g.runUntilViewing("MENU_MAIN");
  // Set between two visits: the lock was still shown on the first, and the next showing of the
  // screen has to pick up the change.
  g.game.world(1).finishedInfoShown = true;
  toWorldChoice(g);
  EXPECT_FALSE(lockShown(g, 2));
  EXPECT_TRUE(lockShown(g, 3));
  // The lock stays hidden for the rest of the run, even if the record said otherwise.
  g.game.world(1).finishedInfoShown = false;
  // The record now says that world 2 is closed, so this press also proves that the button stays
  // usable and not just that the lock stays hidden.
  g.press(g.game.appState.buttonMenuChooseWorldTable, "ButtonMenuChooseWorld02");
  g.runUntilViewing("MENU_PRISON");
  EXPECT_EQ(g.game.currentWorld, 2);
  EXPECT_EQ(g.game.settings.loadNumber("lastWorldPlayed"), 2);
  g.key("back");
  g.runUntilViewing("MENU_WORLD");
  EXPECT_FALSE(lockShown(g, 2));
}

// What a prison's button shows. The animation frame is 2 for an open prison and 1 for a closed
// one; 0 means that the sprite was not found.
struct PrisonLook {
  std::string number, time;
  int frame;
};

PrisonLook prison(MenuGame& g, int n) {
  char name[40];
  // The names carry two digits, as in ButtonMenuChoosePrison07, so the number is padded. For 1 to
  // 25 the name takes 25 bytes with its end and fits the buffer.
  std::snprintf(name, sizeof name, "ButtonMenuChoosePrison%02d", n);
  const MenuButton& b = g.button(g.game.appState.buttonMenuChoosePrisonTable, name);
  const auto* sprite = platform::resolveAs<KPSprite>(b.sprite);
  return {MenuGame::text(b.buttonText), MenuGame::text(b.buttonTime), sprite ? sprite->currentAnimationFrame() : 0};
}

TEST(PrisonChoice, OpenPrisonsFollowTheWorldAndShowTheirTimes) {
  MenuGame g("prisons");
  g.game.world(1).highestLevel = 20;
  g.game.world(2).highestLevel = 3;
  g.game.world(1).finishedInfoShown = true;  // world 2 open
  // 75 s is shown as 01:15, and 671 s, 11 times 60 plus 11, as 11:11.
  g.game.settings.saveSetting(levelTimeKey(1, 2), 75);
  g.game.settings.saveSetting(levelTimeKey(1, 3), 671);  // what a skip stores
  toPrisonChoice(g, 1);
  EXPECT_EQ(prison(g, 1).time, "--:--");
  EXPECT_EQ(prison(g, 2).time, "01:15");
  EXPECT_EQ(prison(g, 3).time, "11:11");
  // Prisons 20 and 21 are the two sides of the limit set by highestLevel 20.
  EXPECT_EQ(prison(g, 20).frame, 2);
  EXPECT_EQ(prison(g, 21).frame, 1);
  EXPECT_EQ(g.game.appState.levelTries, 0);
  g.key("back");
  g.runUntilViewing("MENU_WORLD");
  g.press(g.game.appState.buttonMenuChooseWorldTable, "ButtonMenuChooseWorld02");
  g.runUntilViewing("MENU_PRISON");
  // World 1 has times for prisons 2 and 3 and 20 open prisons. Placeholders throughout and just
  // three open prisons here show that nothing is carried over from the world viewed before.
  for (int n = 1; n <= 25; ++n) {
    const PrisonLook look = prison(g, n);
    EXPECT_EQ(look.number, (n < 10 ? "0" : "") + std::to_string(n));
    EXPECT_EQ(look.frame, n <= 3 ? 2 : 1) << n;
    EXPECT_EQ(look.time, "--:--") << n;
  }
}

TEST(PrisonChoice, OnlyTheFirstOfTwoQuickTouchesStartsAPrison) {
  MenuGame g("two_touches");
  g.game.world(1).highestLevel = 5;
  int starts = 0;
  // Replaces the start of the level with a counter, so the menu can be watched after the touch
  // without a level taking over.
  g.game.screens.startChosenLevel = [&starts] { ++starts; };
  toPrisonChoice(g, 1);
  // Both places are worked out before the first tap, while the buttons rest where a finger would
  // find them.
  const platform::Point first =
      g.restingPlace(g.button(g.game.appState.buttonMenuChoosePrisonTable, "ButtonMenuChoosePrison02"));
  const platform::Point second =
      g.restingPlace(g.button(g.game.appState.buttonMenuChoosePrisonTable, "ButtonMenuChoosePrison04"));
  g.tap(first.x, first.y);
  g.runSeconds(0.25);  // the press pulse is over: only the detached listeners stop the second
  g.tap(second.x, second.y);
  g.runSeconds(0.5);
  EXPECT_EQ(starts, 1);
  // The number must be that of the first touch: a second one that changed it to 4 without starting
  // would be caught here.
  EXPECT_EQ(g.game.appState.loadedLevelNumber, 2);
}

TEST(Settings, TwelveLanguagePressesComeBackWithEveryStepStored) {
  MenuGame g("languages");
  g.press(g.game.appState.buttonMenuMainTable, "ButtonMenuMainSettings");
  g.runUntilViewing("MENU_SETTINGS");
  // Start from German, whatever the machine's language chose.
  while (g.game.localizer.getCurrentLanguageName() != "language_de") {
    // Steps through the same button that is tested below, and waits for the press pulse to end,
    // since a tap during it would not count.
    g.press(g.game.appState.buttonMenuSettingsTable, "ButtonMenuSettingsLanguage");
    g.runSeconds(0.25);
  }
  std::string code = "de";
  for (int press = 1; press <= 12; ++press) {
    g.press(g.game.appState.buttonMenuSettingsTable, "ButtonMenuSettingsLanguage");
    g.runSeconds(0.25);
    // The expected language comes from the same step function with the platform's name, so the
    // loop checks that the button, the settings and the label follow it. That twelve steps close
    // the circle is checked after the loop.
    code = *nextLanguageCode(languageTableName(code), "ANDROID");
    EXPECT_EQ(g.game.localizer.getCurrentLanguageName(), "language_" + code);
    EXPECT_EQ(g.game.settings.loadText("language"), code);
    EXPECT_EQ(
        MenuGame::text(g.button(g.game.appState.buttonMenuSettingsTable, "ButtonMenuSettingsLanguage").buttonText),
        g.game.localizer.getString("language"));
  }
  EXPECT_EQ(code, "de");
}

TEST(About, SoundOffBringsNoCreditsMusic) {
  MenuGame g("sound_off");
  g.press(g.game.appState.buttonMenuMainTable, "ButtonMenuMainSettings");
  g.runUntilViewing("MENU_SETTINGS");
  g.press(g.game.appState.buttonMenuSettingsTable, "ButtonMenuSettingsMusic");
  EXPECT_FALSE(g.game.appState.sfxOn);
  // The stored flag is the reverse of sfxOn: true means silent.
  EXPECT_TRUE(g.game.settings.loadFlag("soundOff"));
  EXPECT_FALSE(g.audio().isPlaying(kMenuChannel));
  g.runSeconds(0.3);
  g.press(g.game.appState.buttonMenuSettingsTable, "ButtonMenuSettingsCredits");
  g.runUntilViewing("MENU_ABOUT");
  EXPECT_TRUE(g.audio().isFree(kCreditsChannel));
  g.key("back");
  g.runUntilViewing("MENU_SETTINGS");
  // Leaving the credits normally brings the menu music back; with the sound off it must stay
  // silent here as well.
  EXPECT_FALSE(g.audio().isPlaying(kMenuChannel));
  EXPECT_TRUE(g.audio().isFree(kCreditsChannel));
}

TEST(About, BackKeyStopsTheCreditsAndFadesTheMenuMusicIn) {
  MenuGame g("credits");
  g.runSeconds(0.5);
  ASSERT_TRUE(g.audio().isPlaying(kMenuChannel));
  g.press(g.game.appState.buttonMenuMainTable, "ButtonMenuMainSettings");
  g.runUntilViewing("MENU_SETTINGS");
  g.press(g.game.appState.buttonMenuSettingsTable, "ButtonMenuSettingsCredits");
  g.runUntilViewing("MENU_ABOUT");
  EXPECT_TRUE(g.audio().isPaused(kMenuChannel));
  EXPECT_TRUE(g.audio().isPlaying(kCreditsChannel));
  g.key("back");
  EXPECT_TRUE(g.audio().isFree(kCreditsChannel));
  EXPECT_TRUE(g.audio().isPlaying(kMenuChannel));
  // The key runs a single frame, so the fade has hardly begun and the volume is still low. By 0.6
  // s later it has reached 1.
  EXPECT_LT(g.audio().volume(kMenuChannel), 0.5);
  g.runSeconds(0.6);
  EXPECT_NEAR(g.audio().volume(kMenuChannel), 1, 1e-6);
}

// The document of the iOS build carries the two production aids.
TEST(Settings, AlertPreviewOpensEveryAlertAndGreenScreenIsNotStored) {
  BuildSwitches ios;
  ios.targetPlatform = "IOS";
  MenuGame g("production_aids", ios);
  std::vector<MenuButton>& settings = g.game.appState.buttonMenuSettingsTable;
  g.press(g.game.appState.buttonMenuMainTable, "ButtonMenuMainSettings");
  g.runUntilViewing("MENU_SETTINGS");
  g.press(settings, "ButtonMenuSettingsGreen");
  EXPECT_TRUE(g.game.switches.MODE_GREEN);
  EXPECT_EQ(MenuGame::text(g.button(settings, "ButtonMenuSettingsGreen").buttonText), "GREEN BG ON");
  // The switch changes in memory alone, so the next start has it off again unless the build sets
  // it.
  EXPECT_FALSE(g.game.settings.settingsTable().contains("MODE_GREEN"));
  g.runSeconds(0.25);
  g.press(settings, "ButtonMenuSettingsAlerts");
  // The ASSERT guards the two checks below, as front and back of an empty list are undefined.
  ASSERT_EQ(g.game.appState.userIsViewingAlert.size(), 26u);
  EXPECT_TRUE(g.game.appState.userIsViewingAlert.front().starts_with(g.game.localizer.getString("")));
  EXPECT_TRUE(g.game.appState.userIsViewingAlert.back().starts_with(g.game.localizer.getString("Game Center")));
  // Alerts are kept in a list of their own and don't replace the screen that is in view.
  EXPECT_EQ(g.game.appState.userIsViewing, "MENU_SETTINGS");
}

// Korean is not offered on "FIRE": the step after Japanese is Brazilian Portuguese.
TEST(Settings, FireStepsFromJapaneseToBrazilianPortuguese) {
  BuildSwitches fire;
  fire.targetPlatform = "FIRE";
  // The stored language decides over the device's "en", so the game starts in Japanese and one
  // press is enough.
  MenuGame g("fire", fire, R"({"language": "ja"})");
  g.press(g.game.appState.buttonMenuMainTable, "ButtonMenuMainSettings");
  g.runUntilViewing("MENU_SETTINGS");
  g.press(g.game.appState.buttonMenuSettingsTable, "ButtonMenuSettingsLanguage");
  EXPECT_EQ(g.game.localizer.getCurrentLanguageName(), "language_pt-BR");
  EXPECT_EQ(g.game.settings.loadText("language"), "pt-BR");
  // The main menu is not in view now, yet its label has changed too: a new language reaches
  // screens that were built earlier.
  EXPECT_EQ(MenuGame::text(g.button(g.game.appState.buttonMenuMainTable, "ButtonMenuMainStart").buttonText), "Jogar");
}

// Back from a level: the wheel comes back above the world background and the turn waits 1.0 s,
// so the prisons take input 1.7 s after the call, with the attempts counted afresh.
TEST(PrisonChoice, ShownBackBringsTheWheelAndWaitsASecond) {
  MenuGame g("shown_back");
  g.game.screens.startChosenLevel = [] {};
  toPrisonChoice(g, 1);
  // Puts the menus away as if a level had taken the screen; 1.5 s later the wheel is hidden but
  // still exists, so the pointer below stays usable.
  hideMenuChoosePrison(g.game, true);
  g.runSeconds(1.5);
  const platform::DisplayObject* wheel = platform::resolve(g.game.appState.menuWheelMainLayer);
  ASSERT_NE(wheel, nullptr);
  EXPECT_FALSE(wheel->isVisible());
  // A leftover count, so that the 0 at the end proves a reset and not an untouched value.
  g.game.appState.levelTries = 4;
  showMenuChoosePrison(g.game, false);
  EXPECT_TRUE(wheel->isVisible());
  // 1.6 s is just short of the 1.7 s and the 0.2 s that follow pass it, which pins the moment from
  // both sides.
  g.runSeconds(1.6);
  EXPECT_FALSE(g.game.appState.userIsViewing.has_value());
  g.runSeconds(0.2);
  EXPECT_EQ(g.game.appState.userIsViewing, "MENU_PRISON");
  EXPECT_EQ(g.game.appState.levelTries, 0);
  // The wheel turns 12 degrees back for each screen deeper: 348 for the worlds and 336 for the
  // prisons.
  EXPECT_DOUBLE_EQ(wheel->rotation(), 336);
}

}  // namespace
