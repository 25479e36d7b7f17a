// comics: the panels a level shows before it starts and after it ends. One panel slides in
// from the right, waits for a touch and slides out to the left; the next one follows. The
// black dimmer fades in with the first panel of a series and out when the series ends.
#pragma once
#include <string>
#include <string_view>

struct GameContext;

void showComicPanels(GameContext& game, const std::string& fileName);
// A touch on the shown panel (the back key acts as one).
void menuNewComicsPanelTouchListener(GameContext& game);
void menuNewComicsPanelIsVisible(GameContext& game);
void menuNewComicsPanelIsHidden(GameContext& game);

// "Comic panel " and the 6th and 7th characters of the file name ("Comic12.png": "12"); a
// shorter name gives what it has.
std::string comicCaptionKey(std::string_view fileName);
