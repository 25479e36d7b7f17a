// alerts: the game's one modal dialog, and the stack of open alerts in `appState`.
//
// `showAlert` names the alert after its title and a random number from 1 to 100000, puts the
// name and the listener (or an empty entry) at the front of `userIsViewingAlert` and
// `alertHandler`, and opens the dialog: buttons one per line at 87 % of its width, 65 % of
// the visible screen wide on a tablet and 85 % on a phone, scaled by `GUIScale`, fading in
// over 500 ms, the text after one line break. Releasing a button takes the alert off the
// stack, closes it and calls the listener with action "clicked" and the button's index.
#pragma once
#include <string>
#include <vector>

#include "app/shared_records.h"

struct GameContext;

namespace platform {
class Files;
class Group;
struct Viewport;
}  // namespace platform

// Start-up step A: theme "theme_7" from "themes/theme_7/" in the resource folder, with the
// font that setCorrectFont chose; GUIScale 0.66 on a tablet, else 1.
void setUpAlertTheme(GameContext& game, platform::Group& layer, const platform::Files& files,
                     const std::string& fontName, bool isTablet, const platform::Viewport* viewport = nullptr);

void showAlert(GameContext& game, const std::string& title, const std::string& text,
               const std::vector<std::string>& buttons, AlertListener listener = {});

// The back key: closes the newest alert as if its first button had been released.
// False when no alert is open.
bool closeNewestAlert(GameContext& game);
