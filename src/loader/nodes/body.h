// body: builds a sprite's rigid body from its body description (`kpPhysicalInfo`).
// "Type" 0 static, 1 kinematic, 2 dynamic, 3 no body, anything else static. Every editor
// fixture of "RV_ComplexShapes" adds its elements in order, and its record notes the range
// they took, so the ranges run on from 1 over the whole element list. Rebuilding first removes
// the old body and records, so a rebuilt sprite's ranges start again from 1.
#pragma once
#include <optional>

#include "platform/physics/physics_types.h"

class KPDictionary;
class KPSprite;

// The kind of body the description's "Type" asks for, compared as the number the content
// holds (2.5 is none of the codes, so static); nothing for 3.
std::optional<platform::BodyType> kp_bodyTypeOf(const KPDictionary& description);

// Builds (or rebuilds) the body of the sprite from its kpPhysicalInfo, in the loader's
// physics world when there is one.
void kp_buildBody(KPSprite& sprite);
// Removes the body from the world and releases the fixture records.
void kp_removeBody(KPSprite& sprite);
