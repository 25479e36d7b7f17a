/*
 * Finds the tip for a pair of world and level by scanning a small constant table; the returned
 * pointer refers to static storage, so callers may keep it and must not free it.
 */
#include "game/level_tips.h"

namespace {

constexpr LevelTip kTips[] = {
    {1, 1, "Tip 1", "Tip 1 - Rotation"},         {1, 2, "Tip 2", "Tip 2 - Stillo Button HERO"},
    {1, 3, "Tip 3", "Tip 3 - Rotate both ways"}, {1, 4, "Tip 4", "Tip 4 - use buttons"},
    {1, 5, "Tip 5", "Tip 5 - autorotation"},     {1, 9, "Tip 6", "Tip 6 - skip levels"},
    {2, 1, "Tip 7", "Tip 7 - portals"},          {3, 1, "Tip 8", "Tip 8 - rocket fuel"},
    {4, 1, "Tip 9", "Tip 9 - smart batteries"},
};

}  // namespace

const LevelTip* levelTip(int world, int level) {
  for (const LevelTip& tip : kTips)
    if (tip.world == world && tip.level == level) return &tip;
  return nullptr;
}
