// The menus collect their buttons by tag and their other sprites by unique name without checking
// either, and the world backgrounds are looked up the same way: a shipped document that lacks a
// name, carries a stray tagged sprite or hides one button under another fails only here.
#include "content_scene.h"
#include "loader/kappel_loader.h"
#include "loader/nodes/parallax_node.h"
#include "loader/nodes/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Box {
  double left, top, right, bottom;
};

Box boxOf(const KPSprite& sprite) {
  const double w = sprite.width() * std::abs(sprite.xScale()), h = sprite.height() * std::abs(sprite.yScale());
  const double top = sprite.y() - h * sprite.anchorY();
  return {sprite.x() - w * sprite.anchorX(), top, sprite.x() + w * (1 - sprite.anchorX()), top + h};
}

bool overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::unique_ptr<KappelLoader> loadShipped(const std::string& document) {
  auto loader = KappelLoader::initWithContentOfFile(document);
  if (loader->isLoaded()) loader->instantiateSprites();
  return loader;
}

struct Screen {
  const char* document;
  int tag;
  std::vector<std::string> buttons;  // every sprite with the tag, no more
  std::vector<std::string> named;    // looked up by name besides the buttons
};

const std::vector<std::string> settingsButtons = {"ButtonMenuSettingsBack", "ButtonMenuSettingsMusic", "ButtonMenuSettingsCredits",
                                                  "ButtonMenuSettingsLanguage", "ButtonMenuSettingsReset"};

std::vector<std::string> withAids(std::vector<std::string> names) {
  names.push_back("ButtonMenuSettingsAlerts");
  names.push_back("ButtonMenuSettingsGreen");
  return names;
}

const Screen screens[] = {
    {"MenuMain.pkps", BUTTON_MAIN, {"ButtonMenuMainStart", "ButtonMenuMainSettings", "ButtonMenuMainApps"}, {"TitleStillo@2_1"}},
    {"MenuSettings.pkps", BUTTON_SETTINGS, withAids(settingsButtons), {}},
    {"MenuSettingsGooglePlay.pkps", BUTTON_SETTINGS, settingsButtons, {}},
    {"MenuSettingsAmazon.pkps", BUTTON_SETTINGS, settingsButtons, {}},
    {"MenuAbout.pkps", BUTTON_ABOUT, {"ButtonMenuAboutBack", "ButtonMenuAboutLarkspin"}, {}},
    {"MenuChooseWorld.pkps", BUTTON_WORLD,
     {"ButtonMenuChooseWorld01", "ButtonMenuChooseWorld02", "ButtonMenuChooseWorld03", "ButtonMenuChooseWorld04", "ButtonMenuChooseWorldBack"},
     {"Lock-W02", "Lock-W03", "Lock-W04"}},
    {"MenuComicNew.pkps", BUTTON_COMICS, {"ComicTextPanel"}, {}},
    {"MenuOver.pkps", BUTTON_OVER, {"Button_Home_up", "Button_Again_up", "Button_FF_up"}, {"PrisonStatsCup"}},
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.document; }

class MenuScreen : public ::testing::TestWithParam<Screen> {};

// Exactly the buttons the screen's touch code tells apart, each wholly on the resting screen and
// none over another (a touch goes to the top-most one only).
TEST_P(MenuScreen, CarriesItsButtonsAndNamedSprites) {
  const Screen& screen = GetParam();
  ContentScene content;
  auto loader = loadShipped(screen.document);
  ASSERT_TRUE(loader->isLoaded()) << screen.document;
  std::vector<KPSprite*> buttons = loader->spritesWithTag(screen.tag);
  std::multiset<std::string> found, wanted(screen.buttons.begin(), screen.buttons.end());
  for (KPSprite* button : buttons) found.insert(button->kpUniqueName);
  EXPECT_EQ(found, wanted);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Box box = boxOf(*buttons[i]);
    EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= 320 && box.bottom <= 480) << buttons[i]->kpUniqueName << " leaves the screen";
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      EXPECT_FALSE(overlap(box, boxOf(*buttons[j]))) << buttons[i]->kpUniqueName << " lies over " << buttons[j]->kpUniqueName;
    }
  }
  for (const std::string& name : screen.named) EXPECT_NE(loader->spriteWithUniqueName(name), nullptr) << name;
  loader->release();
}

INSTANTIATE_TEST_SUITE_P(Shipped, MenuScreen, ::testing::ValuesIn(screens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           std::string name = info.param.document;
                           return name.substr(0, name.find('.'));
                         });

// The result screen's next button shows frame 1, 3 or 4; frame 4 must exist.
TEST(MenuScreenFrames, NextButtonHasItsFourFrames) {
  ContentScene content;
  auto loader = loadShipped("MenuOver.pkps");
  KPSprite* next = loader->spriteWithUniqueName("Button_FF_up");
  ASSERT_NE(next, nullptr);
  EXPECT_GE(next->numberOfFrames(), 4);
  EXPECT_EQ(next->currentAnimationFrame(), 1);
  loader->release();
}

int firstNumberIn(const std::string& name) {
  auto digit = std::find_if(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
  if (digit == name.end()) return 0;
  return std::stoi(std::string(digit, std::find_if(digit, name.end(), [](unsigned char c) { return !std::isdigit(c); })));
}

class PrisonScreen : public ::testing::TestWithParam<const char*> {};

// The prison numbers come from the first run of digits in each button's name: 1 to 25, each once,
// each button with a closed and an open frame, all on one screen and apart.
TEST_P(PrisonScreen, HoldsTwentyFivePrisonsAndBack) {
  ContentScene content;
  auto loader = loadShipped(GetParam());
  ASSERT_TRUE(loader->isLoaded());
  std::vector<int> numbers;
  std::vector<KPSprite*> buttons = loader->spritesWithTag(BUTTON_PRISON);
  int backs = 0;
  for (KPSprite* button : buttons) {
    if (button->kpUniqueName == "ButtonMenuChoosePrisonBack") {
      ++backs;
      continue;
    }
    numbers.push_back(firstNumberIn(button->kpUniqueName));
    EXPECT_GE(button->numberOfFrames(), 2) << button->kpUniqueName;
  }
  std::sort(numbers.begin(), numbers.end());
  std::vector<int> oneToTwentyFive(25);
  for (int n = 0; n < 25; ++n) oneToTwentyFive[n] = n + 1;
  EXPECT_EQ(numbers, oneToTwentyFive);
  EXPECT_EQ(backs, 1);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Box box = boxOf(*buttons[i]);
    EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= 320 && box.bottom <= 480) << buttons[i]->kpUniqueName;
    for (std::size_t j = i + 1; j < buttons.size(); ++j) EXPECT_FALSE(overlap(box, boxOf(*buttons[j]))) << buttons[i]->kpUniqueName;
  }
  loader->release();
}

INSTANTIATE_TEST_SUITE_P(Shipped, PrisonScreen, ::testing::Values("MenuChoosePrison.pkps", "MenuChoosePrisonGooglePlay.pkps"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param).substr(0, std::string(info.param).find('.')); });

class WorldBackground : public ::testing::TestWithParam<int> {};

// The light is the rotation touch area: placed as the game places it, it must cover the circle the
// turning cell sweeps. World 1 animates its BG_W01 sprites, world 4 its two black holes.
TEST_P(WorldBackground, HasTheLightTheGameTurnsTheCellWith) {
  const int world = GetParam();
  ContentScene content;
  auto loader = loadShipped("ParallaxWorld0" + std::to_string(world) + ".pkps");
  ASSERT_TRUE(loader->isLoaded());
  KPSprite* light = loader->spriteWithUniqueName("Licht");
  ASSERT_NE(light, nullptr);
  light->setAnchor(0.5, 0.433333);
  light->setY(192);
  const Box area = boxOf(*light);
  EXPECT_LE(area.left, 10);
  EXPECT_GE(area.right, 310);
  EXPECT_LE(area.top, 192 - 150);
  EXPECT_GE(area.bottom, 192 + 150);
  EXPECT_EQ(!loader->spritesWithTag(BG_W01).empty(), world == 1);
  EXPECT_EQ(loader->spriteWithUniqueName("blackhole") != nullptr && loader->spriteWithUniqueName("blackhole2") != nullptr, world == 4);
  loader->release();
}

// Scrolled fast for several wrap-arounds, every row of screen-wide parallax strips keeps the screen
// width covered: no gap opens where a strip jumps back. Smaller members may come and go.
TEST_P(WorldBackground, ParallaxNeverOpensAGap) {
  ContentScene content;
  auto loader = loadShipped("ParallaxWorld0" + std::to_string(GetParam()) + ".pkps");
  KPParallaxNode* parallax = loader->parallaxWithUniqueName("Parallax_1");
  ASSERT_NE(parallax, nullptr);
  ASSERT_TRUE(parallax->isContinuous);
  parallax->setSpeed(1000);
  std::map<std::string, std::vector<KPSprite*>> rows;
  for (KPSprite* member : parallax->spritesInNode()) {
    if (member->width() * std::abs(member->xScale()) >= 320) rows[member->rvSpriteName].push_back(member);
  }
  ASSERT_FALSE(rows.empty());
  for (int tick = 0; tick <= 400; ++tick) {
    parallax->tick(1 + tick * 16.0);
    for (const auto& [sprite, members] : rows) {
      for (double x = 0; x <= 320; x += 8) {
        const bool covered = std::any_of(members.begin(), members.end(), [&](KPSprite* m) {
          const Box box = boxOf(*m);
          return box.left <= x + 0.5 && x - 0.5 <= box.right;
        });
        ASSERT_TRUE(covered) << sprite << " leaves x " << x << " bare after " << tick << " ticks";
      }
    }
  }
  loader->release();
}

INSTANTIATE_TEST_SUITE_P(Shipped, WorldBackground, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return "World" + std::to_string(info.param); });

}  // namespace
