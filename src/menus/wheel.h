// wheel: every menu screen is a segment of one big wheel whose hub lies far below the screen
// at (160, wheelHubDistance). A screen's layer is anchored at the hub, so turning the layer
// by 12 degrees swings the whole screen out of view; changing screens turns the old layer
// out, the new one in and the wheel graphic behind them by 12 degrees, all three over
// MENU_CHANGE_ROTATION_TIME with the back-out easing after a 0.3 s delay. Forward (deeper
// into the menus) the wheel turns anticlockwise, 0 → 348 → 336 → 324, back clockwise.
//
// Input reaches a screen only once its layer has turned in: then its buttons get their touch
// listener and `userIsViewing` names it. A hide takes the listeners off and clears
// `userIsViewing` at once, so during a turn no screen and no back key acts. A press blocks
// every other menu button for 200 ms (`buttonAnimationIsOver`).
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "app/shared_records.h"
#include "platform/display/display_math.h"
#include "platform/input/input_events.h"

struct GameContext;

namespace platform {
class DisplayObject;
class Group;
}  // namespace platform

// One screen on the wheel.
struct WheelScreen {
  std::string_view userIsViewing;  // "MENU_MAIN", …
  platform::ObjectHandle AppState::*layer;
  std::vector<MenuButton> AppState::*buttons;
  double wheelAngle;                     // where the wheel stands while the screen is shown
  std::optional<platform::Point> brake;  // where the brake slides to, if the screen has one
  // The screen's button listener; it runs only for "began" while no press is animating.
  void (*press)(GameContext& game, const MenuButton& button, const platform::TouchEvent& event);
  // What the screen does besides when its turn has ended and it has the input.
  void (*shown)(GameContext& game) = nullptr;
};

// How a show turns its layer in.
struct ShowTurn {
  double from;                      // the layer's rotation at the start: 12 or -12
  std::optional<double> fromAlpha;  // the main menu fades in with its turn
  std::optional<double> wheelFrom;  // the wheel is set there first (12, -12, 360)
  bool bringWheelBack = false;      // back from a level: the wheel returns first
  double delaySeconds = 0.3;
};

// How a hide turns its layer out.
struct HideTurn {
  double to;                   // -12 forward, 12 back
  bool hideBrake = true;       // the main menu has none
  bool invisibleAtEnd = true;  // the about screen stays as it is
  bool wheelAway = false;      // into a level: the wheel turns on to 324, fades and goes
};

void showWheelScreen(GameContext& game, const WheelScreen& screen, const ShowTurn& turn);
// Gives every button of the screen its touch listener (a show does it when its turn ends).
void attachButtonListeners(GameContext& game, const WheelScreen& screen);
// Takes the touch listener off every button of the screen (a hide does it; the prison choice
// also does it once a prison is chosen).
void detachButtonListeners(GameContext& game, const WheelScreen& screen);
void hideWheelScreen(GameContext& game, const WheelScreen& screen, const HideTurn& turn);

// Start-up step F: loads and prepares every menu document, then creates the menu texts.
void createMenus(GameContext& game);
void moveAnchorPointForMainLayerFromTopLeftToPixelPos(platform::Group& layer, double x, double y);
// A point of the resting screen in the coordinates of a layer anchored at the hub.
platform::Point restingToLayer(const GameContext& game, platform::Point resting);

// Every menu text re-created in the current menuFont, then filled in the current language.
void createMenuTexts(GameContext& game);
void updateMenuTexts(GameContext& game);

void showMainUIGearWheel(GameContext& game);
void hideMainUIGearWheel(GameContext& game);
void showMainUIGearBrake(GameContext& game, double x, double y);
void hideMainUIGearBrake(GameContext& game);

// The press pulse: scale 1.02 for 200 ms, during which no menu button reacts.
void animateButtonPress(GameContext& game, platform::DisplayObject& button);
// One of the three thunder sounds at random, when sound is on.
void playLightningSound(GameContext& game);
// What every acting press does besides its action: the pulse, a bolt from `boltStart` to
// the finger, and thunder.
void pressEffects(GameContext& game, const MenuButton& button, platform::Point boltStart,
                  const platform::TouchEvent& touch);

// The hardware back key.
bool onKeyEvent(GameContext& game, const platform::KeyEvent& event);

// Back from a level to the prison choice: the wheel, its gear, brake and smoke go above the
// world background that gameplay put into the menus' group.
void bringTheWheelBack(GameContext& game);
