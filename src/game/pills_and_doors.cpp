/*
 * Counts a character's pills as he touches them and, when the count reaches the size of his pill
 * list, starts the path of each of his doors that still resolves to a sprite.
 */
#include "game/pills_and_doors.h"

#include "game/characters.h"
#include "game/element_support.h"
#include "game/game_access.h"
#include "game/trap_buttons.h"

void characterPillCollision(GameContext& game, Who who, const KPCollisionEvent& event) {
  if (!characterIsAwake(game, who) || !contactBegan(event) || !event.spriteB) return;
  LevelObjects& level = game.levelObjects;
  const bool hero = who == Who::hero;
  int& collected = hero ? level.noOfPillsCollected : level.noOfBrotherPillsCollected;
  const auto& pills = hero ? level.myKPDoorPills : level.myKPBrotherDoorPills;
  const auto& doors = hero ? level.pillDoorTable : level.pillBrotherDoorTable;
  hideAndDeactivateLater(game, event.spriteB->handle());
  // Equality makes the doors start once: with three pills the third contact gives 3 == 3, and a
  // count beyond that no longer matches.
  if (++collected != static_cast<int>(pills.size())) return;
  int counter = 1;
  for (platform::ObjectHandle door : doors) {
    KPSprite* sprite = spriteOf(door);
    if (!sprite) continue;
    sprite->startPathMovement();
    counter = showRingEffect(game, counter, sprite->uniqueName(), sprite->x(), sprite->y());
  }
}
