// portals: a character touching a portal is taken out of the world (1 ms later, outside the
// physics step) and shown as a swirl drawn into the portal's centre, while the target portal's
// swirl turns; when the swirl has run its frames the character comes out of the target on the
// side matching the one it went in by, at right angles to the target, at its entry speed held
// within 50 … 300, its eye fading in. The entry geometry: α is the character's bearing seen from
// the portal against the portal's own turn, p = d·|sin α| its distance across the face and
// q = d·cos α its offset along it (the root taken of max(0, d² − p²), so a character exactly on
// the face line is not lost to rounding).
#pragma once
#include "app/game_context.h"
#include "game/who.h"
#include "loader/collision_routing.h"

void characterPortalCollision(GameContext& game, Who who, const KPCollisionEvent& event);
// Every frame while playing: the swirls of characters in transit, and their exit.
void runPortalTransits(GameContext& game);

// The entry, worked out from the character's place and speed and the two portals' poses.
struct PortalEntry {
  double alpha = 0, p = 0, q = 0;
  double inX = 0, inY = 0, inRotation = 0;
  double startFrame = 0, swirlSpeed = 0, velocity = 0;
  double outRotation = 0, appearX = 0, appearY = 0, appearVX = 0, appearVY = 0;
};
struct PortalPose {
  double x = 0, y = 0, rotation = 0;
};
PortalEntry portalEntry(Who who, PortalPose character, double speed, PortalPose portal, PortalPose target);
