#include "state_dump.h"

#include "app/game_context.h"
#include "platform/display/display.h"

namespace {

using nlohmann::json;

json object(platform::ObjectHandle handle) {
  const platform::DisplayObject* o = platform::resolve(handle);
  if (!o) return nullptr;
  return {{"x", o->x()}, {"y", o->y()}, {"rotation", o->rotation()}, {"alpha", o->alpha()},
          {"isVisible", o->isVisible()}};
}

json objects(const std::vector<platform::ObjectHandle>& handles) {
  json list = json::array();
  for (auto h : handles) list.push_back(object(h));
  return list;
}

template <class T>
json optional(const std::optional<T>& value) {
  return value ? json(*value) : json(nullptr);
}

json appState(const AppState& a) {
  json parallaxes = json::object();
  for (const auto& [world, layer] : a.tableParallaxesMainLayer) parallaxes[std::to_string(world)] = object(layer);
  return {
      {"maxNoOfWorlds", a.maxNoOfWorlds},
      {"wheelHubDistance", a.wheelHubDistance},
      {"sfxOn", a.sfxOn},
      {"menuBGGroup", object(a.menuBGGroup)},
      {"background", object(a.background)},
      {"blackBG", object(a.blackBG)},
      {"isFirstComic", a.isFirstComic},
      {"buttonMenuMainTable", objects(a.buttonMenuMainTable)},
      {"buttonMenuSettingsTable", objects(a.buttonMenuSettingsTable)},
      {"buttonMenuAboutTable", objects(a.buttonMenuAboutTable)},
      {"buttonMenuChooseWorldTable", objects(a.buttonMenuChooseWorldTable)},
      {"buttonMenuChoosePrisonTable", objects(a.buttonMenuChoosePrisonTable)},
      {"buttonMenuNewComicsTable", objects(a.buttonMenuNewComicsTable)},
      {"buttonMenuOverTable", objects(a.buttonMenuOverTable)},
      {"startTimerNow", a.startTimerNow},
      {"userIsViewingAlert", a.userIsViewingAlert},
      {"tableParallaxesMainLayer", parallaxes},
      {"parallaxSpeed", a.parallaxSpeed},
      {"parallaxLoaded", optional(a.parallaxLoaded)},
      {"timeOfFirstStart", a.timeOfFirstStart},
      {"buttonAnimationIsOver", a.buttonAnimationIsOver},
      {"menuMusicIsPlaying", a.menuMusicIsPlaying},
      {"preloadParallax", a.preloadParallax},
      {"userIsViewing", optional(a.userIsViewing)},
      {"loadedLevelNumber", a.loadedLevelNumber},
      {"loadedLevelName", a.loadedLevelName},
      {"levelTries", a.levelTries},
      {"levelSolved", a.levelSolved},
      {"levelPlayingTimeSec", a.levelPlayingTimeSec},
      {"levelPlayingBestTimeSec", a.levelPlayingBestTimeSec},
      {"gameIsPlayed", a.gameIsPlayed},
      {"gamePaused", a.gamePaused},
  };
}

json gameState(const GameState& g) {
  return {
      {"useSnapshotFilters", g.useSnapshotFilters},
      {"startLocale", g.startLocale},
      {"playingTime", g.playingTime},
      {"oldPlayingTime", g.oldPlayingTime},
      {"myChargedBrothersCounter", g.myChargedBrothersCounter},
      {"myExplodingEye", object(g.myExplodingEye)},
      {"myChargedHero", object(g.myChargedHero)},
      {"myBrotherExplodingEye", object(g.myBrotherExplodingEye)},
      {"myChargedBrother", object(g.myChargedBrother)},
      {"myFingerTouch", object(g.myFingerTouch)},
  };
}

// The alert stack, newest first, each with its dialog when one is on screen.
json alerts(const GameContext& game) {
  json list = json::array();
  for (const std::string& name : game.appState.userIsViewingAlert) {
    json dialog = nullptr;
    for (const auto& [openName, handle] : game.alertToolkit.open)
      if (openName == name) dialog = object(handle);
    list.push_back({{"name", name}, {"dialog", dialog}});
  }
  return list;
}

}  // namespace

nlohmann::json dumpGameState(const GameContext& game) {
  json worlds = json::array();
  for (const World& w : game.worlds)
    worlds.push_back({{"implemented", w.implemented}, {"maxLevel", w.maxLevel}, {"highestLevel", w.highestLevel},
                      {"finishedInfoShown", w.finishedInfoShown}});
  return {
      {"appState", appState(game.appState)},
      {"worlds", worlds},
      {"currentWorld", game.currentWorld},
      {"gameState", gameState(game.gameState)},
      {"levelObjects", {{"levelMainLayer", object(game.levelObjects.levelMainLayer)},
                        {"levelLoader", game.levelObjects.levelLoader != nullptr}}},
      {"settings", game.settings.settingsTable()},
      {"alerts", alerts(game)},
  };
}
