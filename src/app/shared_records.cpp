/*
 * Builds the achievement list from a fixed array of names, keeping the array's order. Each call
 * returns a new vector, so a caller can change its copy without affecting others.
 */
#include "app/shared_records.h"

std::vector<Achievement> achievementCatalogue() {
  static constexpr std::string_view kNames[] = {
      "s2world01finished", "s2world02finished", "s2world03finished",  "s2world04finished",      "s2world01in10",
      "s2world02in10",     "s2world03in10",     "s2world04in10",      "s2allworldsin100",       "s2played1hour",
      "s2played5hours",    "s2played10hours",   "s2curiousAboutApps", "s2escapedWithoutStillo", "s2escapedin2sec"};
  std::vector<Achievement> catalogue;
  for (std::string_view name : kNames) catalogue.push_back({std::string(name), {}});
  return catalogue;
}
