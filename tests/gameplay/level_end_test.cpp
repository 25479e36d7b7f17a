// How attempts end, on the shipped first prison and on copies of it: the timer, the spiral
// exit, deaths and the skip offer, the pause menu's ends, the result screen and the comics.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/alerts.h"
#include "app/settings_keys.h"
#include "game/characters.h"
#include "game/game_access.h"
#include "game/game_ui.h"
#include "game/level_end.h"
#include "game/level_timer.h"
#include "game/spiral_exit.h"
#include "gameplay_scene.h"
#include "loader/nodes/sprite.h"
#include "menus/comics.h"
#include "menus/menu_texts.h"
#include "menus/result_screen.h"
#include "platform/text/text.h"

namespace {

// Brings attempts at a prison to their different ends in a headless game and checks what each end
// leaves behind. Most tests build a Session, call start to get an awake hero, and then call the
// game's own collision, pause or stop functions directly instead of steering a body there. They
// next advance frames until the expected menu or alert has the input, and read the outcome from
// game state, saved settings and captured console lines. Sixty logic frames make one second of
// game time, which is how the frame counts here are to be read.
const std::string kFirst = "Stillo_Lvl_W01_001.pkps";
// An anchor for edits: one test puts another block in front of this key, another renames it so
// that no panels are found.
const std::string kPanels = "<key>comicPanel</key>";

// A copy of the first prison under another number of world 1.
std::pair<std::string, std::string> prisonCopy(int level,
                                               const std::vector<std::pair<std::string, std::string>>& edits = {}) {
  // The pair is one entry of the scene's map of extra levels. Without edits the text is the first
  // prison unchanged, so only the file name makes it another prison.
  return {levelFileName(1, level), editedLevel(kFirst, edits)};
}

// A handle that is dead or not a text gives an empty string, so a missing text fails the
// comparison instead of crashing the test.
std::string textOf(platform::ObjectHandle h) {
  const auto* t = platform::resolveAs<platform::Text>(h);
  return t ? t->text() : "";
}

// Points into the game's own button table, so the result must not be kept across a rebuild of that
// table. Null when no button has the name.
const MenuButton* overButton(GameContext& game, std::string_view name) {
  for (const MenuButton& b : game.appState.buttonMenuOverTable)
    if (buttonName(b) == name) return &b;
  return nullptr;
}

// The frame of the forward button tells what the result screen offers: the next prison, the skip,
// or nothing further. Answers 0 when the button or its sprite is missing.
int nextFrame(GameContext& game) {
  const MenuButton* next = overButton(game, "Button_FF_up");
  const auto* sprite = next ? platform::resolveAs<KPSprite>(next->sprite) : nullptr;
  return sprite ? sprite->currentAnimationFrame() : 0;
}

// Keeps a scene and a short name for its game together, with the steps that most tests here
// repeat. The constructor only reaches the main menu; start or startPrison must follow before a
// character can be used.
struct Session {
  explicit Session(const std::map<std::string, std::string>& extra = {}) : scene(extra), game(scene.game) {}

  // Play has started, the tip is closed and the hero is awake.
  void start(int level) {
    // A failed ASSERT in a void helper leaves only the helper, so the calling test carries on
    // after it with the failure recorded.
    ASSERT_TRUE(scene.play(1, level));
    // The timer is held back while a tip is on screen. A prison without a tip has the flag set
    // already, and then there is no alert to close.
    if (!game.appState.startTimerNow) closeNewestAlert(game);
    // Hostile collisions are ignored during the start hold, so a test that killed the hero before
    // this point would see nothing happen.
    ASSERT_TRUE(scene.runUntil([&] { return characterIsAwake(game, Who::hero); }));
  }
  // Gives up after 600 frames, ten seconds of game time.
  bool resultShown() {
    return scene.runUntil([&] { return game.appState.userIsViewing == "MENU_OVER"; }, 600);
  }
  // The hero reaches the spiral after `seconds` of play.
  void solveIn(double seconds) {
    // The clock is set before the touch because the touch stops it, and the stopped value is what
    // the result is judged by.
    game.appState.levelPlayingTimeSec = seconds;
    heroSpiralCollision(game);
  }
  void press(std::string_view button) {
    // The table entry goes straight to the listener, without a hit test on the screen. The button
    // is looked up anew on each call, as the table may have changed since.
    const MenuButton* b = overButton(game, button);
    ASSERT_NE(b, nullptr) << button;
    menuOverTouchListener(game, *b, {.phase = platform::TouchPhase::began, .x = 160, .y = 300});
  }
  // For replays and follow-on prisons: unlike start it closes no tip, and it answers false at a
  // frame limit instead of asserting.
  bool playing() {
    return scene.untilPlaying() && scene.runUntil([&] { return characterIsAwake(game, Who::hero); });
  }
  bool logged(std::string_view line) { return scene.console.contains(line); }
  // How often exactly this console line was written.
  int linesOf(std::string_view line) {
    int n = 0;
    for (const std::string& l : scene.console.lines()) n += l == line;
    return n;
  }

  // Has to stay declared before game, which refers into it: members are built in the order of
  // declaration.
  GameplayScene scene;
  GameContext& game;
};

TEST(LevelTimer, CountsUnpausedSecondsOnlyAndStopsAtAnHour) {
  Session s;
  s.start(1);
  // 185 frames are three full seconds and five frames, too few for a fourth.
  s.scene.runFrames(3 * 60 + 5);
  EXPECT_EQ(s.game.appState.levelPlayingTimeSec, 3);
  pauseGame(s.game);
  s.scene.runFrames(5 * 60 * 60);
  EXPECT_EQ(s.game.appState.levelPlayingTimeSec, 3) << "five minutes of pause";
  unPauseGame(s.game);
  // One second below the cap. The three seconds that follow would lead to 3602 if the count did
  // not stop at 3600.
  s.game.appState.levelPlayingTimeSec = 3599;
  s.scene.runFrames(3 * 60);
  EXPECT_EQ(s.game.appState.levelPlayingTimeSec, 3600);
  EXPECT_EQ(textOf(s.game.gameState.timeText2), "60:00");
}

TEST(SpiralExit, TheLastCharacterSolvesAtItsTouchAndTheResultShowsTheRecord) {
  // The copy makes prison 2 exist for sure, which the forward button needs in order to offer it.
  Session s({prisonCopy(2)});
  s.start(1);
  s.solveIn(7);
  GameContext& game = s.game;
  EXPECT_TRUE(game.appState.levelSolved);
  EXPECT_FALSE(game.appState.gameIsPlayed);
  EXPECT_FALSE(game.gameState.physicsIsRunning);
  // Three more seconds would turn 7 into 10 if the clock still ran.
  s.scene.runFrames(180);
  EXPECT_EQ(game.appState.levelPlayingTimeSec, 7) << "the clock stopped at the touch";
  ASSERT_TRUE(s.resultShown());
  EXPECT_EQ(game.settings.loadNumber(levelTimeKey(1, 1)), 7);
  EXPECT_EQ(game.world(1).highestLevel, 2);
  EXPECT_TRUE(objectOf(game.appState.prisonStatsCup)->isVisible());
  EXPECT_EQ(textOf(game.appState.gameOverText), "00:07 - " + game.localizer.getString("new record!"));
  EXPECT_EQ(nextFrame(game), kNextLevelFrame);
  EXPECT_TRUE(s.logged("Achievement: s2escapedWithoutStillo")) << "two presses granted, none used";
}

TEST(SpiralExit, AnEqualTimeIsNoRecordAndStoresNothing) {
  Session s;
  // Stored before play so that the attempt ties with it; a record has to be strictly faster.
  s.game.settings.saveSetting(levelTimeKey(1, 5), 7);
  s.start(5);
  s.solveIn(7);
  ASSERT_TRUE(s.resultShown());
  EXPECT_FALSE(objectOf(s.game.appState.prisonStatsCup)->isVisible());
  EXPECT_EQ(textOf(s.game.appState.gameOverText), s.game.localizer.getString("you did it!"));
  EXPECT_EQ(s.game.settings.loadNumber(levelTimeKey(1, 5)), 7);
  EXPECT_EQ(nextFrame(s.game), kNothingFurtherFrame) << "prison 6 is open but not shipped";
  // Again: the same prison once more, without its tip.
  s.press("Button_Again_up");
  // Playing again from the result screen counts as a try, just as a death does.
  EXPECT_EQ(s.game.appState.levelTries, 1);
  ASSERT_TRUE(s.playing());
  EXPECT_TRUE(s.game.appState.userIsViewingAlert.empty());
  EXPECT_EQ(s.game.appState.loadedLevelName, "Stillo_Lvl_W01_005.pkps");
}

TEST(SpiralExit, TheFirstOfTwoLeavesAndPlayGoesOnUntilTheOtherFollows) {
  Session s;
  GameContext& game = s.game;
  // Session::start is not used because it is tied to world 1 and waits for the hero, while here
  // the brother must be awake.
  ASSERT_TRUE(s.scene.play(4, 1));
  if (!game.appState.startTimerNow) closeNewestAlert(game);
  ASSERT_TRUE(s.scene.runUntil([&] { return characterIsAwake(game, Who::brother); }));
  brotherSpiralCollision(game);
  EXPECT_FALSE(game.gameState.brotherInGame);
  EXPECT_TRUE(game.gameState.brotherSpiralsAway);
  EXPECT_FALSE(game.appState.levelSolved);
  // A little over a second, enough for the brother's exit to finish while the hero is still in
  // play.
  s.scene.runFrames(70);
  EXPECT_FALSE(game.gameState.brotherSpiralsAway) << "gone when his eye has been drawn in";
  EXPECT_TRUE(game.appState.gameIsPlayed);
  EXPECT_TRUE(game.gameState.physicsIsRunning);
  heroSpiralCollision(game);
  EXPECT_TRUE(game.appState.levelSolved);
  EXPECT_FALSE(game.appState.gameIsPlayed);
  EXPECT_TRUE(s.resultShown());
}

TEST(SpiralExit, ALevelWithoutPressesNeverEarnsTheNoStilloAchievement) {
  // The searched text must match the document to the last tab; otherwise editedLevel reports a
  // failure and leaves the allowance at 2.
  Session s({prisonCopy(1, {{"<key>KPParamNoOfStillos</key>\n\t\t\t\t\t\t\t\t\t<real>2</real>",
                             "<key>KPParamNoOfStillos</key>\n<real>0</real>"}})});
  s.start(1);
  s.solveIn(1);
  ASSERT_TRUE(s.resultShown());
  EXPECT_FALSE(s.logged("s2escapedWithoutStillo"));
  // The time achievement still arrives, so achievements were handed out and only the one for
  // unused presses was held back.
  EXPECT_TRUE(s.logged("Achievement: s2escapedin2sec"));
}

TEST(SpiralExit, TheLastPrisonFinishesTheWorldAndOpensNothingBeyondIt) {
  Session s({prisonCopy(25)});
  // Raised in memory only. The stored number stays at 1, and the check below uses that to show
  // that solving the last prison saves no new highest level.
  s.game.world(1).highestLevel = 25;
  s.start(25);
  s.solveIn(30);
  ASSERT_TRUE(s.resultShown());
  EXPECT_EQ(s.game.world(1).highestLevel, 25);
  EXPECT_EQ(s.game.settings.loadNumber(highestLevelKey(1)), 1) << "nothing new to store";
  EXPECT_TRUE(s.game.settings.loadFlag(finishedInfoShownKey(1)));
  ASSERT_FALSE(s.game.appState.userIsViewingAlert.empty());
  // rfind with position 0 looks only at the start, so this asks whether the alert begins with the
  // world's name.
  EXPECT_EQ(s.game.appState.userIsViewingAlert.front().rfind(s.game.localizer.getString("world01"), 0), 0u);
  EXPECT_EQ(nextFrame(s.game), kNothingFurtherFrame);
}

// Dies as soon as the hero is awake, `times` times; answers whether the offer came.
bool dieTimes(Session& s, int times) {
  // False covers three outcomes: play did not start, the offer came too early, or it did not come
  // at all.
  for (int i = 0; i < times; ++i) {
    if (!s.playing()) return false;
    heroHostileCollision(s.game);
    s.scene.runFrames(75);
    // Only an offer after the last death counts. With 10 times, one after the tenth death (i is 9)
    // gives true, one after the ninth gives false.
    if (!s.game.appState.userIsViewingAlert.empty()) return i == times - 1;
  }
  return false;
}

TEST(SkipOffer, TenthDeathAtTheHighestOpenLevelOffersItOnce) {
  Session s;
  s.start(1);
  ASSERT_TRUE(dieTimes(s, 10));
  EXPECT_EQ(s.game.appState.levelTries, 10);
  // "no thanks": the level is marked and played again.
  s.game.appState.alertHandler.front()({"clicked", 1});
  // The key holds the number of the level whose offer was declined, and the result screen goes by
  // it when it offers the skip later.
  EXPECT_EQ(s.game.settings.loadNumber(skipWorldKey(1)), 1);
  ASSERT_TRUE(s.playing());
  EXPECT_FALSE(dieTimes(s, 10)) << "no second offer until the prison menu is shown";
  // Stopped from the pause menu, the result screen offers the skip.
  ASSERT_TRUE(s.playing());
  pauseGame(s.game);
  stopLevel(s.game);
  ASSERT_TRUE(s.resultShown());
  EXPECT_EQ(textOf(s.game.appState.gameOverText), s.game.localizer.getString("game over!"));
  EXPECT_EQ(nextFrame(s.game), kSkipFrame);
}

TEST(SkipOffer, NeverAtAnEarlierLevel) {
  Session s;
  // With prison 2 open, prison 1 is no longer the highest one, which is the condition under test.
  s.game.world(1).highestLevel = 2;
  s.start(1);
  // Eleven deaths go one past the tenth, where the offer would otherwise come.
  for (int i = 0; i < 11; ++i) {
    ASSERT_TRUE(s.playing());
    heroHostileCollision(s.game);
    s.scene.runFrames(75);
    ASSERT_TRUE(s.game.appState.userIsViewingAlert.empty()) << "death " << i + 1;
  }
}

TEST(SkipOffer, TakenOnTheResultScreenOpensTheNextPrisonAndCountsElevenMinutes) {
  const std::string after =
      "<key>comicPanelAfter</key>\n<array>\n<array>\n<string>Comic12.png</string>\n</array>\n</array>\n";
  // The new block goes in front of the original key, which is kept, so the panels before the level
  // still show. Prison 2 is added for the skip to lead to.
  Session s({prisonCopy(1, {{kPanels, after + kPanels}}), prisonCopy(2)});
  s.start(1);
  // Nine tries on the counter make the next death the tenth.
  s.game.appState.levelTries = 9;
  heroHostileCollision(s.game);
  ASSERT_TRUE(s.scene.runUntil([&] { return !s.game.appState.userIsViewingAlert.empty(); }));
  s.game.appState.alertHandler.front()({"clicked", 2});
  // The after-panel comes although the level was lost, then the result screen.
  ASSERT_TRUE(s.scene.runUntil([&] { return s.game.appState.userIsViewing == "MENU_COMICS"; }));
  std::string caption;
  for (const MenuButton& b : s.game.appState.buttonMenuNewComicsTable)
    if (buttonName(b) == "ComicTextPanel") caption = textOf(b.buttonText);
  EXPECT_EQ(caption, s.game.localizer.getString("Comic panel 12"));
  menuNewComicsPanelTouchListener(s.game);
  ASSERT_TRUE(s.resultShown());
  EXPECT_EQ(nextFrame(s.game), kSkipFrame);
  s.press("Button_FF_up");
  EXPECT_EQ(s.game.settings.loadNumber(levelTimeKey(1, 1)), kSkippedLevelSeconds);
  // Taking the skip clears the declined mark, so it cannot carry over to prison 2.
  EXPECT_EQ(s.game.settings.loadNumber(skipWorldKey(1)), 0);
  EXPECT_EQ(s.game.world(1).highestLevel, 2);
  ASSERT_TRUE(s.playing());
  EXPECT_EQ(s.game.appState.loadedLevelName, levelFileName(1, 2));
  // Home from the next result shows the skipped prison at 11:11.
  pauseGame(s.game);
  stopLevel(s.game);
  ASSERT_TRUE(s.resultShown());
  s.press("Button_Home_up");
  ASSERT_TRUE(s.scene.runUntil([&] { return s.game.appState.userIsViewing == "MENU_PRISON"; }));
  bool shown = false;
  // The back button shares the table and is left out by name; the first number in the other names
  // picks the prison.
  for (const MenuButton& b : s.game.appState.buttonMenuChoosePrisonTable)
    if (firstNumberInName(buttonName(b)) == 1 && buttonName(b) != "ButtonMenuChoosePrisonBack")
      shown = shown || textOf(b.buttonTime) == "11:11";
  EXPECT_TRUE(shown);
}

TEST(SkipOffer, SkippingTheLastPrisonFinishesTheWorldAndLoadsNothing) {
  Session s({prisonCopy(25)});
  s.game.world(1).highestLevel = 25;
  // Stands in for ten deaths and a declined offer, so the result screen shows the skip at once.
  s.game.settings.saveSetting(skipWorldKey(1), 25);
  s.start(25);
  pauseGame(s.game);
  stopLevel(s.game);
  ASSERT_TRUE(s.resultShown());
  ASSERT_EQ(nextFrame(s.game), kSkipFrame);
  s.press("Button_FF_up");
  EXPECT_EQ(nextFrame(s.game), kNothingFurtherFrame);
  EXPECT_EQ(s.game.settings.loadNumber(levelTimeKey(1, 25)), kSkippedLevelSeconds);
  EXPECT_TRUE(s.game.world(1).finishedInfoShown);
  EXPECT_EQ(s.game.appState.userIsViewing, "MENU_OVER") << "nothing loads";
  // Two more seconds, so that a load begun late would be noticed too.
  s.scene.runFrames(120);
  EXPECT_FALSE(s.game.levelObjects.levelLoader);
}

TEST(PlayingTime, CrossingAnHourReportsItOncePerPlayer) {
  Session s;
  // 3590 seconds plus the 20 of this attempt make 3610, just past the hour. The attempt's time is
  // added when play again is pressed.
  s.game.gameState.playingTime = 3590;
  s.start(1);
  s.game.appState.levelPlayingTimeSec = 20;
  playAgainButtonListener(s.game, {.phase = platform::TouchPhase::began});
  EXPECT_EQ(s.game.settings.loadNumber("playingTime"), 3610);
  EXPECT_TRUE(s.game.settings.loadFlag("achievement_s2played1hour"));
  const std::string line = "Achievement: s2played1hour";
  EXPECT_EQ(s.linesOf(line), 1);
  ASSERT_TRUE(s.playing());
  // Put back below the hour so that 3000 + 700 crosses it a second time. Only the saved flag now
  // prevents another report.
  s.game.gameState.playingTime = 3000;
  s.game.appState.levelPlayingTimeSec = 700;
  playAgainButtonListener(s.game, {.phase = platform::TouchPhase::began});
  EXPECT_EQ(s.linesOf(line), 1) << "reported before";
}

TEST(Comics, TwoPanelsBeforeTheLevelShareOneDimmerFade) {
  Session s;
  GameContext& game = s.game;
  startPrison(game, 1, 1);
  ASSERT_TRUE(s.scene.runUntil([&] { return game.appState.userIsViewing == "MENU_COMICS"; }));
  // Cleared by the first panel, which has already darkened the screen; it is set again once play
  // has started, ready for the next run of panels.
  EXPECT_FALSE(game.appState.isFirstComic);
  EXPECT_NEAR(objectOf(game.appState.blackBG)->alpha(), 0.5, 1e-6);
  menuNewComicsPanelTouchListener(game);
  ASSERT_TRUE(s.scene.runUntil([&] { return game.appState.userIsViewing == "MENU_COMICS"; }));
  EXPECT_NEAR(objectOf(game.appState.blackBG)->alpha(), 0.5, 1e-6) << "no second fade";
  EXPECT_FALSE(game.appState.gameIsPlayed);
  menuNewComicsPanelTouchListener(game);
  ASSERT_TRUE(s.scene.runUntil([&] { return game.appState.gameIsPlayed; }));
  s.scene.runFrames(30);
  EXPECT_EQ(objectOf(game.appState.blackBG)->alpha(), 0);
  EXPECT_TRUE(game.appState.isFirstComic);
}

TEST(Comics, ALevelWithoutPanelsStartsAtOnce) {
  Session s({prisonCopy(2, {{kPanels, "<key>unusedPanels</key>"}})});
  startPrison(s.game, 1, 2);
  ASSERT_TRUE(s.scene.runUntil([&] {
    // Checked inside the condition, hence on every frame until play starts, so a panel shown only
    // briefly is caught as well.
    EXPECT_NE(s.game.appState.userIsViewing, "MENU_COMICS");
    return s.game.appState.gameIsPlayed;
  }));
  EXPECT_EQ(objectOf(s.game.appState.blackBG)->alpha(), 0);
}

TEST(BrokenMenuDocuments, LeaveOutTheComicsAndLeadHomeInsteadOfTheResult) {
  // Both names replace the links to the shipped menu documents in the scene's levels folder, and
  // the text in them cannot be read as a document.
  Session s({{"MenuComicNew.pkps", "broken"}, {"MenuOver.pkps", "broken"}});
  startPrison(s.game, 1, 1);
  // Waits without touching panels, unlike untilPlaying, so a comic that did show would hold up the
  // start and fail here.
  ASSERT_TRUE(s.scene.runUntil([&] { return s.game.appState.gameIsPlayed; })) << "no panel to wait for";
  if (!s.game.appState.startTimerNow) closeNewestAlert(s.game);
  ASSERT_TRUE(s.scene.runUntil([&] { return characterIsAwake(s.game, Who::hero); }));
  s.solveIn(9);
  ASSERT_TRUE(s.scene.runUntil([&] { return s.game.appState.userIsViewing == "MENU_PRISON"; }));
  // The time and the newly opened prison are stored even though no result screen could be shown.
  EXPECT_EQ(s.game.settings.loadNumber(levelTimeKey(1, 1)), 9);
  EXPECT_EQ(s.game.world(1).highestLevel, 2);
}

TEST(Comics, CaptionKeyTakesTheSixthAndSeventhCharacters) {
  // In "Comic12.png" those two characters are "12"; "Comic7" has only the sixth, and the last two
  // names are too short for either, which leaves the number out.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Comic12.png", "Comic panel 12"}, {"Comic7", "Comic panel 7"}, {"Comic", "Comic panel "}, {"", "Comic panel "}};
  for (const auto& [file, key] : cases) EXPECT_EQ(comicCaptionKey(file), key) << file;
}

}  // namespace
