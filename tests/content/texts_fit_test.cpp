// Every text the menus, comics and alerts show fits the room its layout gives it, in every
// language, measured by the game's own text code in the language's menu font. A room is a
// rectangle of the art (a plank's inset, a tile's name plate, the credits board, the paper note)
// given relative to the sprite's document position; a text is placed the way its screen places it.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/localization.h"
#include "app/localization_fonts.h"
#include "app/localization_languages.h"
#include "content_scene.h"
#include "loader/kappel_loader.h"
#include "loader/nodes/sprite.h"
#include "platform/runtime/console.h"
#include "platform/text/text.h"
#include "platform/text/text_fonts.h"

namespace {

struct Rect {
  double left, top, right, bottom;
};

enum class Anchor { rightMiddle, center };

// One text of a screen: where it goes relative to its sprite, and the room around that sprite.
struct Place {
  const char* what;
  const char* document;
  const char* sprite;  // "" for the screen itself (position 0, 0)
  std::vector<std::string> keys;
  double size;  // the menu font's size in points; 0: "Arial" 10
  Anchor anchor;
  double dx, dy;  // the text's anchor point from the sprite's position
  double wrap;    // 0: one line
  Rect room;      // relative to the sprite's position
};

std::vector<std::string> numbered(const std::string& prefix, int from, int to, bool twoDigits = false) {
  std::vector<std::string> keys;
  for (int i = from; i <= to; ++i) keys.push_back(prefix + (twoDigits && i < 10 ? "0" : "") + std::to_string(i));
  return keys;
}

// Label room of a plank (240 x 46): its inset runs from 14 to 190 of the sprite, 8.5 to 34.5
// high; the label ends 64 right of the plank's centre, 4 inside the inset.
constexpr Rect kPlankInset{-106 + 2, -14.5, 70, 11.5};

// The world tile (144 x 128): the name plate from 7 to 136 and 4 to 48 of the tile; the labels
// wrap at 114 points, from 11 to the label's right edge 53 right of the centre.
constexpr double kWorldLabelWrap = 114;
constexpr Rect kWorldNamePlate{-65, -60, 64, -16};
// The world time's slot, 78 to 136 and 51 to 66 of the tile.
constexpr Rect kWorldTimeSlot{6, -13, 64, 2};

std::vector<Place> places() {
  std::vector<Place> list = {
      {"main menu label",
       "MenuMain.pkps",
       "ButtonMenuMainStart",
       {"play", "options", "more apps"},
       16,
       Anchor::rightMiddle,
       64,
       0,
       0,
       kPlankInset},
      {"settings label",
       "MenuSettings.pkps",
       "ButtonMenuSettingsMusic",
       {"sfx on", "sfx off", "credits", "reset game", "language"},
       16,
       Anchor::rightMiddle,
       64,
       0,
       0,
       kPlankInset},
      {"world name", "MenuChooseWorld.pkps", "ButtonMenuChooseWorld01", numbered("world0", 1, 4), 16,
       Anchor::rightMiddle, 53, -36, kWorldLabelWrap, kWorldNamePlate},
      // The maker plaque (212 x 40): its inset from 22 to 190 and 5 to 33.
      {"maker button",
       "MenuAbout.pkps",
       "ButtonMenuAboutLarkspin",
       {"larkspin domain"},
       16,
       Anchor::center,
       5,
       -2,
       0,
       {-84 + 2, -14, 84 - 2, 12}},
      // The result board's slot, 34 to 286 and 84 to 108 of the screen; the layer rests at (0, 0).
      {"result text",
       "MenuOver.pkps",
       "",
       {"you did it!", "game over!", "new record!"},
       14,
       Anchor::center,
       160,
       96,
       0,
       {36, 84, 284, 108}},
      // The paper note of the comic panel (252 x 160): the paper from 4 to 248 and 43 to 156.
      {"comic caption",
       "MenuComicNew.pkps",
       "ComicTextPanel",
       numbered("Comic panel ", 1, 12, true),
       16,
       Anchor::center,
       0,
       20,
       220,
       {-120, -35, 120, 74}},
  };
  return list;
}

class TextsFit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(TTF_Init(), 0);
    platform::fonts().setResourceFolder(shippedAssets);
    platform::ConsoleCapture quiet;
    localizer_ = new Localizer;
    localizer_->initiate(shippedAssets);
  }
  static void TearDownTestSuite() {
    delete localizer_;
    platform::fonts().setResourceFolder({});  // closes the faces while the font engine is still up
    TTF_Quit();
  }

  static std::string text(std::string_view code, const std::string& key) {
    std::string value = localizer_->getString(key, languageTableName(code));
    if (key == "new record!") value = "59:59 - " + value;  // as the result screen shows it
    return value;
  }

  // The box of a text placed as `place` places it, in screen points.
  static Rect boxOf(const platform::Text& t) {
    const platform::LocalBox box = t.localBox();
    return {t.x() + box.left, t.y() + box.top, t.x() + box.right, t.y() + box.bottom};
  }

  static Localizer* localizer_;
};
Localizer* TextsFit::localizer_ = nullptr;

std::string describe(const Rect& r) {
  std::ostringstream out;
  out << "[" << r.left << ", " << r.top << " .. " << r.right << ", " << r.bottom << "]";
  return out.str();
}

bool inside(const Rect& inner, const Rect& outer) {
  constexpr double kSlack = 0.5;  // rounding of the raster
  return inner.left >= outer.left - kSlack && inner.top >= outer.top - kSlack && inner.right <= outer.right + kSlack &&
         inner.bottom <= outer.bottom + kSlack;
}

// Japanese and Chinese run without spaces and wrap between any two characters.
bool wrapsAnywhere(std::string_view code) { return code == "ja" || code == "zh-Hans"; }

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> list;
  std::istringstream in(text);
  for (std::string word; in >> word;) list.push_back(word);
  return list;
}

TEST_F(TextsFit, EveryMenuAndComicTextStaysInItsRoom) {
  ContentScene content;
  for (const Place& place : places()) {
    auto loader = KappelLoader::initWithContentOfFile(place.document);
    ASSERT_TRUE(loader->isLoaded()) << place.document;
    loader->instantiateSprites();
    double x = 0, y = 0;
    if (*place.sprite) {
      KPSprite* sprite = loader->spriteWithUniqueName(place.sprite);
      ASSERT_NE(sprite, nullptr) << place.sprite;
      x = sprite->x(), y = sprite->y();
    }
    const Rect room{x + place.room.left, y + place.room.top, x + place.room.right, y + place.room.bottom};
    for (std::string_view code : kLanguageCodes) {
      const std::string font = fontForLanguage(code, false);
      const double size = place.what == std::string("comic caption") && code == "zh-Hans" ? 15 : place.size;
      for (const std::string& key : place.keys) {
        const std::string value = text(code, key);
        platform::Text label(value, font, size, place.wrap);
        if (place.anchor == Anchor::rightMiddle) {
          label.setAnchor(1, 0.5);
          label.setAlign(platform::TextAlign::right);
        }
        label.setPosition(x + place.dx, y + place.dy);
        const Rect box = boxOf(label);
        EXPECT_TRUE(inside(box, room)) << place.what << " " << code << " \"" << value << "\" at " << describe(box)
                                       << " outside " << describe(room);
        if (place.wrap <= 0) continue;
        for (const std::string& word : wrapsAnywhere(code) ? std::vector<std::string>{} : words(value)) {
          const double width = platform::Text(word, font, size).width();
          EXPECT_LE(width, place.wrap + 0.5)
              << place.what << " " << code << ": \"" << word << "\" is wider than a line";
        }
        // A closing mark never stands on a line of its own.
        for (std::string_view mark : {"！", "。", "？"})
          if (value.ends_with(mark)) {
            const platform::Text shorter(value.substr(0, value.size() - mark.size()), font, size, place.wrap);
            EXPECT_EQ(shorter.localBox().bottom - shorter.localBox().top, box.bottom - box.top)
                << place.what << " " << code << ": \"" << mark << "\" wraps alone";
          }
      }
    }
    loader->release();
  }
}

// The world tiles' times and the prison doors' numbers and times.
TEST_F(TextsFit, TimesAndNumbersFitTheirSlots) {
  for (const char* time : {"-:--:--", "9:59:59"}) {
    platform::Text t(time, "Arial", 10);
    t.setPosition(35, -6);
    EXPECT_TRUE(inside(boxOf(t), kWorldTimeSlot)) << time << " " << describe(boxOf(t));
  }
  for (std::string_view code : kLanguageCodes) {
    // A door is 50 x 58; the number stands 8 right of and 6 above its centre.
    platform::Text number("25", fontForLanguage(code, false), 16);
    number.setPosition(8, -6);
    EXPECT_TRUE(inside(boxOf(number), {-25, -29, 25, 29})) << code << " " << describe(boxOf(number));
  }
}

// The credit lines on the about board (its inside from 14 to 306 and 106 to 394), in the two
// layouts: Russian fifteen lines at 16 points, the others thirteen at 14.
TEST_F(TextsFit, CreditLinesStayOnTheBoard) {
  const Rect board{18, 108, 302, 392};
  for (std::string_view code : kLanguageCodes) {
    const bool russian = code == "ru";
    const int lines = russian ? 15 : 13;
    for (int i = 1; i <= lines; ++i) {
      const std::string value = text(code, "credits text " + std::to_string(i));
      platform::Text line(value, fontForLanguage(code, false), russian ? 16 : 14);
      const int pair = (i - 1) / 2;
      const double y = russian ? 104 + 16 * i + 5 * pair : 110 + 16 * i + 7 * pair;
      line.setPosition(160, y + (i == lines ? 2 : 0));
      EXPECT_TRUE(inside(boxOf(line), board))
          << code << " line " << i << " \"" << value << "\" at " << describe(boxOf(line));
    }
  }
}

// Alerts: the dialog is 272 points wide on the phone screen and its texts wrap 16 points inside
// it; a word never outgrows a line, a button caption never its button, and the highest dialog
// stays on the screen.
TEST_F(TextsFit, AlertTextsFitTheDialog) {
  constexpr double kWidth = 272, kWrap = kWidth - 32, kButton = 0.87 * kWidth - 16, kPadding = 14;
  const std::vector<std::pair<std::string, std::string>> alerts = {
      {"Game Center", "User is not logged into Game Center"},
      {"Google Play Games", "User is not logged into Google Play Games"},
      {"Need help?", "skip level"},
      {"Network Error", "Please check your internet connection"},
      {"Network Error", "Connection timed out"},
      {"Network Error", "Web page not loaded!"},
      {"leaderboards", "Solve all levels first"},
      {"", "uncompressing data error"},
      {"", "Watch level help videos!"},
  };
  for (std::string_view code : kLanguageCodes) {
    const std::string font = fontForLanguage(code, false);
    auto height = [&](const std::string& value) { return platform::Text(value, font, 16, kWrap).height(); };
    auto check = [&](const std::string& title, const std::string& body, int buttons) {
      for (const std::string& part : {title, body})
        for (const std::string& word : wrapsAnywhere(code) ? std::vector<std::string>{} : words(part))
          EXPECT_LE(platform::Text(word, font, 16).width(), kWrap) << code << ": \"" << word << "\"";
      const double dialog = 3 * kPadding + height(title) + height("\n" + body) + buttons * 46;
      EXPECT_LE(dialog, 480) << code << " \"" << title << "\" is " << dialog << " high";
    };
    for (const auto& [title, body] : alerts) check(text(code, title), text(code, body), 2);
    for (int tip = 1; tip <= 9; ++tip) {
      const std::string key = "Tip " + std::to_string(tip);
      std::string body;
      for (const auto& [name, value] : *localizer_->getLanguage(languageTableName(code)))
        if (name.starts_with(key + " - ")) body = value;
      check(text(code, key), body, 1);
    }
    for (int world = 1; world <= 4; ++world)
      check(text(code, "world0" + std::to_string(world)),
            text(code, ": all levels solved!") + "\n\n" + text(code, "Congratulations!") + " " +
                text(code, "Now upload world time - GOOGLE") + "\n\n" + text(code, "Play levels again to get better!"),
            1);
    for (const char* caption : {"OK", "no thanks", "SHOW LEADERBOARDS"})
      EXPECT_LE(platform::Text(text(code, caption), font, 16).width(), kButton) << code << " \"" << caption << '"';
  }
}

}  // namespace
