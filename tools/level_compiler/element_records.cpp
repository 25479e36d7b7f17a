/*
 * Translates element tags between names and numbers, and tells which properties a custom class has
 * and which class a tag calls for. The lookups read constant tables and keep no other state, so
 * their order does not matter and a pointer into the class table stays good while the program
 * runs. The tag numbers appear again as plain literals in the table of required classes and in the
 * range check for numeric tags, so a change to the tag table has to be carried over to both.
 */
#include "element_records.h"

#include <cstdlib>
#include <map>

namespace levels {

namespace {

// The numbers run from 0 to 35 without 10, and no number has two names, which lets tagName turn a
// number back into one definite name.
const std::map<std::string, int>& tagTable() {
  static const std::map<std::string, int> table = {
      {"DEFAULT_TAG", 0},      {"HERO", 1},
      {"HERO_PART", 2},        {"SPIRAL", 3},
      {"BUTTON_MAIN", 4},      {"BUTTON_SETTINGS", 5},
      {"BUTTON_WORLD", 6},     {"BUTTON_PRISON", 7},
      {"BUTTON_OVER", 8},      {"HOSTILE", 9},
      {"LASER", 11},           {"TRAP_BUTTON", 12},
      {"BUTTON_HELP", 13},     {"BUTTON_ABOUT", 14},
      {"BUTTON_APPS", 15},     {"BUTTON_COMICS", 16},
      {"LASER_COIL", 17},      {"BUTTON_TWITTER", 18},
      {"BUTTON_FACEBOOK", 19}, {"FORCE_FIELD", 20},
      {"PORTAL", 21},          {"BROTHER", 22},
      {"PILL_HERO", 23},       {"PILL_HERO_DOOR", 24},
      {"PILL_BROTHER", 25},    {"PILL_BROTHER_DOOR", 26},
      {"BARRIER_HERO", 27},    {"BARRIER_BROTHER", 28},
      {"CHARGE_POINT", 29},    {"LIQUID_FUN", 30},
      {"LIQUID_DEATH", 31},    {"BARREL", 32},
      {"BATTERY", 33},         {"BATTERY_DOOR", 34},
      {"BG_W01", 35},
  };
  return table;
}

using P = PropertyType;

// The actions a trap button, the barrel and the spiral share (the spiral's run when one
// character reaches it while the other still plays).
const std::vector<PropertyInfo> buttonActions = {
    {"forHero", P::Boolean},       {"forBrother", P::Boolean},    {"setAutoRotation", P::Number},
    {"pathStartSprites", P::List}, {"pathPauseSprites", P::List}, {"resetTrapButtons", P::List},
    {"setTrapButtons", P::List},   {"laserStart", P::List},       {"laserStop", P::List},
    {"turn180", P::List},
};

// Takes the first list by value so that it can be extended and returned while the shared list
// stays as it is.
std::vector<PropertyInfo> joined(std::vector<PropertyInfo> first, const std::vector<PropertyInfo>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace

// Tries the text as a name, with exact case, before reading it as a decimal number: "TRAP_BUTTON"
// and "12" both give 12.
std::optional<int> tagNumber(const std::string& text) {
  auto found = tagTable().find(text);
  if (found != tagTable().end()) return found->second;
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  // The whole text must be used up, so "12a" gives nothing. The bounds mirror tagTable: 10 has no
  // entry and 36 is one past the last tag, so a new highest tag needs a higher bound here.
  if (*end != '\0' || value < 0 || value >= 36 || value == 10) return std::nullopt;
  return static_cast<int>(value);
}

// Searches by value because the table is keyed by name. A number without a name comes back as its
// digits, so 10 gives "10".
std::string tagName(int tag) {
  for (const auto& [name, number] : tagTable()) {
    if (number == tag) return name;
  }
  return std::to_string(tag);
}

const std::vector<PropertyInfo>* classProperties(const std::string& className) {
  // Built on the first call, and it copies buttonActions, which is initialised at program start;
  // that first call therefore belongs in main or later, not in another file's static initialiser.
  static const std::map<std::string, std::vector<PropertyInfo>> classes = {
      {"KPLevelParameter", joined({{"KPParamNoOfStillos", P::Number},
                                   {"KPParamBrotherNoOfStillos", P::Number},
                                   {"KPParamStartLevelPhysicsOffscreen", P::Boolean},
                                   {"KPAutoRotation", P::Number},
                                   {"comicPanel", P::List},
                                   {"comicPanelAfter", P::List}},
                                  buttonActions)},
      {"KPTrapButton", joined({{"isPressed", P::Boolean}}, buttonActions)},
      {"KPBarrelButton", buttonActions},
      {"KPLaserParameter", {{"delayTime", P::Number}, {"beamTime", P::Number}, {"chargeTime", P::Number}}},
      {"KPMassiveGhost",
       {{"isGhost", P::Boolean},
        {"gravityOff", P::Boolean},
        {"ghostSpeed", P::Number},
        {"huntBrother", P::Boolean},
        {"doRotation", P::Number}}},
      {"KPForceField", {{"speed", P::Number}, {"magnetic", P::Boolean}}},
      {"KPTargetPortal", {{"portalSprite", P::Text}}},
      {"KPLiquidFun",
       {{"isBox", P::Boolean},
        {"width", P::Number},
        {"height", P::Number},
        {"isCircle", P::Boolean},
        {"radius", P::Number}}},
  };
  auto found = classes.find(className);
  return found == classes.end() ? nullptr : &found->second;
}

// Covers eight tags, with 30 and 31 sharing one class. Other tags, named or not, give an empty
// string.
std::string requiredClassForTag(int tag) {
  static const std::map<int, std::string> required = {
      {12, "KPTrapButton"}, {32, "KPBarrelButton"}, {11, "KPLaserParameter"}, {9, "KPMassiveGhost"},
      {20, "KPForceField"}, {21, "KPTargetPortal"}, {30, "KPLiquidFun"},      {31, "KPLiquidFun"},
  };
  auto found = required.find(tag);
  return found == required.end() ? "" : found->second;
}

}  // namespace levels
