/*
 * Only a contact's began phase counts, and only for an awake character; otherwise the charge point
 * stays in place.
 */
#include "game/charge_points.h"

#include "game/characters.h"
#include "game/element_support.h"

void characterChargePointCollision(GameContext& game, Who who, const KPCollisionEvent& event) {
  if (!characterIsAwake(game, who) || !contactBegan(event) || !event.spriteB) return;
  hideAndDeactivateLater(game, event.spriteB->handle());
  showChargedLines(game, who);
}
