/*
 * Shows one comic panel at a time around a level and hands control back to the level flow when it
 * is dismissed. The layer slides in from the right, takes touches once it rests, and slides out to
 * the left on a tap. The hidden step then cleans up, drops the panel from the front of its list
 * and calls the step that follows, either before the level's interface or after its end. Picture
 * handle, buttons and the list of later panels live in the app state; the earlier panels belong to
 * the level's spiral.
 */
#include "menus/comics.h"

#include "app/game_context.h"
#include "app/settings_keys.h"
#include "game/game_access.h"
#include "game/game_ui.h"
#include "game/level_end.h"
#include "loader/kp_custom_class.h"
#include "loader/nodes/sprite.h"
#include "menus/menu_texts.h"
#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/text/text.h"

namespace {

constexpr std::string_view kCaptionPanel = "ComicTextPanel";
constexpr double kPanelSize = 254, kCaptionWidth = 220, kCaptionBelow = 20;
constexpr platform::Color kCaptionGrey{35 / 255.f, 35 / 255.f, 35 / 255.f, 1};

platform::Group* comicLayer(GameContext& game) {
  return platform::resolveAs<platform::Group>(game.appState.menuNewComicsMainLayer);
}

// The level's own list of panels before it, on its spiral's record.
std::vector<std::string>* panelsBefore(GameContext& game) {
  // Null when the spiral is gone or carries no record of this type; popFront accepts that as well
  // as an empty list.
  KPSprite* spiral = spriteOf(game.levelObjects.mySpiralSprite);
  auto* record = spiral ? dynamic_cast<KPLevelParameter*>(spiral->userInfo()) : nullptr;
  return record ? &record->comicPanel : nullptr;
}

void popFront(std::vector<std::string>* panels) {
  if (panels && !panels->empty()) panels->erase(panels->begin());
}

// After the level: it was solved, or it is gone and was left on its skip offer.
bool panelsAreAfterTheLevel(GameContext& game) {
  return game.appState.levelSolved || (!game.levelObjects.levelLoader && levelIsSkippable(game));
}

void attachComicListeners(GameContext& game) {
  for (MenuButton& button : game.appState.buttonMenuNewComicsTable) {
    platform::DisplayObject* sprite = platform::resolve(button.sprite);
    // A button that already has a listener is left alone, so attaching twice does not make one tap
    // count twice.
    if (!sprite || button.touchListener) continue;
    // The listener holds a reference to the game, which must therefore outlive it. It acts when a
    // touch begins and ignores the later phases.
    button.touchListener = sprite->addTouchListener([&game](const platform::TouchEvent& event) {
      if (event.phase == platform::TouchPhase::began) menuNewComicsPanelTouchListener(game);
      return true;
    });
  }
}

void detachComicListeners(GameContext& game) {
  for (MenuButton& button : game.appState.buttonMenuNewComicsTable) {
    if (platform::DisplayObject* sprite = platform::resolve(button.sprite))
      sprite->removeTouchListener(button.touchListener);
    // Clearing the id lets attachComicListeners attach again for the next panel.
    button.touchListener = 0;
  }
}

}  // namespace

std::string comicCaptionKey(std::string_view fileName) {
  // Takes the two characters after a five-letter prefix: "comic07.png" gives "07" and so the key
  // "Comic panel 07". A name of five characters or fewer leaves the number out.
  const std::string_view digits = fileName.size() > 5 ? fileName.substr(5, 2) : std::string_view();
  return "Comic panel " + std::string(digits);
}

void showComicPanels(GameContext& game, const std::string& fileName) {
  AppState& app = game.appState;
  platform::Group* layer = comicLayer(game);
  // Going straight to the hidden step still takes the panel off its list, so the flow moves on as
  // if it had been shown and dismissed.
  if (!layer) {
    // Without the comic document the story is left out, never the level.
    menuNewComicsPanelIsHidden(game);
    return;
  }
  // The layer starts at 320, to the right of its resting place, and the tween below brings it to
  // 0.
  layer->setX(320);
  layer->setVisible(true);
  platform::DisplayObject& picture =
      layer->insert(0, platform::Image::fromFile("images/comic/" + fileName, kPanelSize, kPanelSize));
  picture.setPosition(160, 160);
  app.menuNewComicsImage = picture.handle();
  const double size = game.localizer.getCurrentLanguageName() == "language_zh-Hans" ? 15 : 16;
  for (MenuButton& button : app.buttonMenuNewComicsTable) {
    const platform::DisplayObject* panel = platform::resolve(button.sprite);
    if (!panel || buttonName(button) != kCaptionPanel) continue;
    removeButtonTexts(button);
    auto& caption = layer->add<platform::Text>(game.localizer.getString(comicCaptionKey(fileName)), game.fonts.menuFont,
                                               size, kCaptionWidth);
    caption.setFillColor(kCaptionGrey);
    caption.setPosition(panel->x(), panel->y() + kCaptionBelow);
    button.buttonText = caption.handle();
  }
  tweenObject(
      game, app.menuNewComicsMainLayer, 0.6, {.x = 0},
      {.delay = 0.4, .ease = platform::easing::outQuad, .onComplete = [&game] { menuNewComicsPanelIsVisible(game); }});
  // The dimmer comes in with the first comic only. It is brought to the front before the layer, so
  // that the layer ends up above it.
  if (app.isFirstComic) {
    app.isFirstComic = false;
    if (platform::DisplayObject* dimmer = objectOf(app.blackBG)) dimmer->toFront();
    static_cast<platform::DisplayObject*>(layer)->toFront();
    tweenObject(game, app.blackBG, 0.4, {.alpha = 0.5}, {.delay = 0.2});
  }
}

// Runs when the slide-in ends; until then the panel has no listeners and a tap cannot dismiss it
// halfway.
void menuNewComicsPanelIsVisible(GameContext& game) {
  attachComicListeners(game);
  game.appState.userIsViewing = "MENU_COMICS";
}

void menuNewComicsPanelTouchListener(GameContext& game) {
  // Listeners come off before the slide-out starts. A second tap during those 0.6 s would
  // otherwise start another tween, and its completion would drop one more panel from the list.
  detachComicListeners(game);
  game.appState.userIsViewing.reset();
  tweenObject(game, game.appState.menuNewComicsMainLayer, 0.6, {.x = -320},
              {.ease = platform::easing::outQuad, .onComplete = [&game] { menuNewComicsPanelIsHidden(game); }});
}

void menuNewComicsPanelIsHidden(GameContext& game) {
  AppState& app = game.appState;
  // Also reached when no picture was made, in which case the handle may resolve to nothing.
  if (platform::DisplayObject* picture = platform::resolve(app.menuNewComicsImage)) picture->removeSelf();
  app.menuNewComicsImage = {};
  for (MenuButton& button : app.buttonMenuNewComicsTable)
    if (buttonName(button) == kCaptionPanel) removeButtonTexts(button);
  // The closed panel stands at the front of one of two lists. It must be dropped before the next
  // step is called, so that this step finds the list without it.
  if (panelsAreAfterTheLevel(game)) {
    popFront(&app.comicPanelAfter);
    showComicAfterLevelFinished(game);
  } else {
    popFront(panelsBefore(game));
    showComicBeforeUI(game);
  }
}
