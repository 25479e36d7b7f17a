/*
 * Connects each character's contacts with level elements to the rule that handles them. A table
 * pairs element tags with a handler; starting walks it to register the callbacks of one character,
 * and stopping walks the same table to cancel them, so the two stay matched. Lasers sit outside
 * the table because they use a pre-collision callback, which is registered and cancelled by
 * separate calls. Without a level loader, starting and stopping do nothing.
 */
#include "game/element_collisions.h"

#include "game/barriers.h"
#include "game/battery.h"
#include "game/characters.h"
#include "game/charge_points.h"
#include "game/element_support.h"
#include "game/force_fields.h"
#include "game/lasers.h"
#include "game/pills_and_doors.h"
#include "game/portals.h"
#include "game/trap_buttons.h"
#include "game/white_barrel.h"

namespace {

using Handler = void (*)(GameContext&, Who, const KPCollisionEvent&);

void hostileCollision(GameContext& game, Who who, const KPCollisionEvent& event) {
  // A character already marked dead takes no second hit, even if he touches another hostile
  // sprite.
  if (contactBegan(event) && !character(game, who).isDead) characterHostileCollision(game, who);
}
// The battery rule does not ask which character touched it, so this adapter drops that argument to
// fit Handler.
void batteryCollision(GameContext& game, Who, const KPCollisionEvent& event) {
  heroOrBrotherBatteryCollision(game, event);
}

struct Route {
  int heroTag, brotherTag;  // the element's tag for each character
  Handler handler;
};
const Route kBeginOrEndRoutes[] = {
    {HOSTILE, HOSTILE, hostileCollision},
    {TRAP_BUTTON, TRAP_BUTTON, trapButtonCollision},
    {PILL_HERO, PILL_BROTHER, characterPillCollision},
    {FORCE_FIELD, FORCE_FIELD, characterForceFieldCollision},
    {PORTAL, PORTAL, characterPortalCollision},
    {BARRIER_HERO, BARRIER_BROTHER, characterBarrierCollision},
    {CHARGE_POINT, CHARGE_POINT, characterChargePointCollision},
    {BARREL, BARREL, barrelCollision},
    {BATTERY, BATTERY, batteryCollision},
};

int elementTag(const Route& route, Who who) { return who == Who::hero ? route.heroTag : route.brotherTag; }

void startFor(GameContext& game, KappelLoader& loader, Who who) {
  // The callbacks copy who and the handler pointer but only refer to game, which must outlive
  // them. For the pill route the hero registers HERO with PILL_HERO, the brother BROTHER with
  // PILL_BROTHER.
  for (const Route& route : kBeginOrEndRoutes)
    loader.registerBeginOrEndCollisionCallbackBetweenTags(
        kappelTag(who), elementTag(route, who),
        [&game, who, handler = route.handler](const KPCollisionEvent& event) { handler(game, who, event); });
  loader.registerPreCollisionCallbackBetweenTags(kappelTag(who), LASER, [&game, who](const KPCollisionEvent& event) {
    characterLaserCollision(game, who, event);
  });
}

void stopFor(KappelLoader& loader, Who who) {
  for (const Route& route : kBeginOrEndRoutes)
    loader.cancelBeginOrEndCollisionCallbackBetweenTags(kappelTag(who), elementTag(route, who));
  loader.cancelPreCollisionCallbackBetweenTags(kappelTag(who), LASER);
}

}  // namespace

void startElementCollisions(GameContext& game, bool hero, bool brother) {
  KappelLoader* loader = game.levelObjects.levelLoader.get();
  if (!loader) return;
  if (hero) startFor(game, *loader, Who::hero);
  if (brother) startFor(game, *loader, Who::brother);
}

void stopElementCollisions(GameContext& game, bool hero, bool brother) {
  KappelLoader* loader = game.levelObjects.levelLoader.get();
  if (!loader) return;
  // The in-game flag must still be set here, so call this before clearing it; afterwards the
  // character's routes are skipped.
  if (hero && game.gameState.heroInGame) stopFor(*loader, Who::hero);
  if (brother && game.gameState.brotherInGame) stopFor(*loader, Who::brother);
}
