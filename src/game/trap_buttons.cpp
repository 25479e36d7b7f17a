/*
 * Turns a character's contact with a button into changes to other level elements, which are found
 * by name. trapButtonCollision filters the contacts and passes the button's actions to
 * doInGameButtonLogic, which callers with other elements can use directly. That walks a table of
 * name lists, applies one action per list and numbers the ring bursts as it goes. The animation
 * frame of a button is its state: 1 is ready, 2 is pressed.
 */
#include "game/trap_buttons.h"

#include "app/particle_presets.h"
#include "game/characters.h"
#include "game/element_support.h"
#include "game/game_access.h"
#include "game/lasers.h"
#include "platform/particles/particles.h"

namespace {

bool serves(const KPTrapActions& actions, Who who) { return who == Who::hero ? actions.forHero : actions.forBrother; }

// Half a turn, kept below a full one.
void turnHalfLater(GameContext& game, platform::ObjectHandle element) {
  // The handle is captured, not a pointer, because the element may be gone when the delay ends; it
  // is resolved again then.
  afterInAttempt(game, 1, [element] {
    platform::DisplayObject* object = objectOf(element);
    if (!object) return;
    double turned = object->rotation() + 180;
    // One subtraction is enough for a rotation below 360: 270 becomes 450 and then 90, while 90
    // becomes 270 and stays.
    if (turned >= 360) turned -= 360;
    object->setRotation(turned);
  });
}

}  // namespace

// Both conditions must hold for the same character; one who is awake but out of play doesn't
// count.
bool eitherCharacterAwake(const GameContext& game) {
  const GameState& g = game.gameState;
  return (g.heroInGame && characterIsAwake(game, Who::hero)) ||
         (g.brotherInGame && characterIsAwake(game, Who::brother));
}

// The button must be the event's second sprite. As a press leaves frame 2, further contacts are
// ignored until some action resets the button to frame 1.
void trapButtonCollision(GameContext& game, Who who, const KPCollisionEvent& event) {
  if (!eitherCharacterAwake(game) || !contactBegan(event)) return;
  auto* button = dynamic_cast<KPSprite*>(event.spriteB);
  if (!button || button->currentAnimationFrame() != 1) return;
  if (const auto* actions = dynamic_cast<const KPTrapButton*>(button->userInfo()))
    doInGameButtonLogic(game, who, button->handle(), *actions, true);
}

void doInGameButtonLogic(GameContext& game, Who who, platform::ObjectHandle element, const KPTrapActions& actions,
                         bool showPressed) {
  if (!serves(actions, who)) return;
  if (showPressed)
    if (KPSprite* sprite = spriteOf(element)) sprite->setAnimationFrame(2);
  // 0 means that this element leaves the level's auto-rotation as it is.
  if (actions.setAutoRotation != 0) game.appState.levelAutoRotation = actions.setAutoRotation;

  using Act = void (*)(GameContext&, KPSprite&);
  // `names` refers to the list inside `actions`, so an entry is valid only as long as `actions`
  // is.
  struct ActionList {
    const KPNameList& names;
    Act act;
    bool ring;
  };
  // The order decides when a name stands in two lists: a path both started and paused ends paused,
  // a button both reset and set ends on frame 2, a laser switched on and off ends off. A pressed
  // button that lists itself for reset is ready again at once, as its frame 2 was set before.
  const ActionList lists[] = {
      {actions.pathStartSprites, [](GameContext&, KPSprite& s) { s.startPathMovement(); }, true},
      {actions.pathPauseSprites, [](GameContext&, KPSprite& s) { s.pausePathMovement(); }, true},
      {actions.resetTrapButtons, [](GameContext&, KPSprite& s) { s.setAnimationFrame(1); }, true},
      {actions.setTrapButtons, [](GameContext&, KPSprite& s) { s.setAnimationFrame(2); }, true},
      {actions.laserStart, [](GameContext& g, KPSprite& s) { switchLaserOn(g, s); }, true},
      {actions.laserStop, [](GameContext& g, KPSprite& s) { switchLaserOff(g, s); }, true},
      {actions.turn180, [](GameContext& g, KPSprite& s) { turnHalfLater(g, s.handle()); }, false},
  };
  // One counter runs through all lists, so the bursts of a press have different numbers. Names not
  // found in the level use up none.
  int counter = 1;
  for (const ActionList& list : lists) {
    for (const std::string& name : list.names) {
      KPSprite* sprite = levelSprite(game, name);
      if (!sprite) continue;
      list.act(game, *sprite);
      if (list.ring) counter = showRingEffect(game, counter, name, sprite->x(), sprite->y());
    }
  }
}

// Numbers 1 to 9 start a burst; from 10 on the counter comes back unchanged. For other elements it
// goes up even when there is no particle system.
int showRingEffect(GameContext& game, int counter, std::string_view spriteName, double x, double y) {
  if (counter >= 10 || spriteName.find("Enemy_Laser_") != std::string_view::npos) return counter;
  const std::string emitter = ringEmitterName(counter);
  if (platform::Particles* particles = gameParticles(game)) {
    // (x, y) is the element's place in the level layer; the burst stands there wherever it is drawn.
    if (platform::DisplayObject* burst = particles->displayObject(emitter)) {
      platform::Point at{x, y};
      // A burst outside the level layer needs the point in its own parent's coordinates, so it
      // goes from layer to content to parent. Inside the layer, (x, y) already fits.
      if (const platform::DisplayObject* layer = objectOf(game.levelObjects.levelMainLayer);
          layer && burst->parent() != layer) {
        at = layer->localToContent(at);
        if (const platform::DisplayObject* parent = burst->parent()) at = parent->contentToLocal(at);
      }
      burst->setPosition(at.x, at.y);
    }
    particles->start(emitter);
  }
  return counter + 1;
}
