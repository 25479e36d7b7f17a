/*
 * Builds a level from its document, sets it to its starting state and takes it down again.
 * loadLevel creates the sprites, gathers the handles that play needs into levelObjects and leaves
 * the level's layer invisible and off screen; resetLevelState follows it and clears what the last
 * attempt left behind. unloadLevel takes off observers, joints and tweens before it releases the
 * loader, since they hang on the level's sprites. The exploding eyes and the ring emitters are
 * shared between levels, so they are only hidden or moved.
 */
#include "game/level_setup.h"

#include "game/battery.h"
#include "game/characters.h"
#include "game/game_access.h"
#include "game/ghosts.h"
#include "game/lasers.h"
#include "game/level_frame.h"
#include "game/liquid.h"
#include "game/who.h"
#include "loader/kappel_loader.h"
#include "loader/kp_layer.h"
#include "platform/liquid/fluid.h"

namespace {

constexpr double kTurningPoint = 128;
constexpr double kOffScreenX = 520, kLayerY = 192;

std::vector<platform::ObjectHandle> handles(const std::vector<KPSprite*>& sprites) {
  std::vector<platform::ObjectHandle> list;
  list.reserve(sprites.size());
  for (KPSprite* s : sprites) list.push_back(s->handle());
  return list;
}

void prepareCharacter(GameContext& game, Who who) {
  Character c = character(game, who);
  KappelLoader& loader = *game.levelObjects.levelLoader;
  KPSprite* body = loader.spriteWithUniqueName(c.traits.bodyName);
  // A level may lack either character. inGame records that, and resetLevelState and endLevel pass
  // over a character that is not there.
  c.inGame = body != nullptr;
  if (!body) return;
  c.body = LevelCharacter{.sprite = body->handle(),
                          .myName = std::string(c.traits.myName),
                          .startX = body->x(),
                          .startY = body->y(),
                          .levelStartEyeJumpingFixCounter = 0};
  // A body of scale 1 breathes up to 1.05. The eye is set below to 1.05 times the body's scale,
  // the top of that swing.
  c.breathesTween =
      pulseObject(game, body->handle(), 1.5, {.xScale = body->xScale() * 1.05, .yScale = body->yScale() * 1.05});
  KPSprite* eye = loader.spriteWithUniqueName(c.traits.eyeName);
  c.eyeAnim = eye ? eye->handle() : platform::ObjectHandle{};
  if (!eye) return;
  eye->setAnimationHasChangedFrameObserver([&game, who](const platform::Event& event) {
    characterAnimNotifier(game, who, event);
    return false;
  });
  eye->setScale(body->xScale() * 1.05, body->yScale() * 1.05);
  eye->setAlpha(1);
}

void prepareExplosionSprites(GameContext& game) {
  for (Who who : kBothCharacters) {
    // These sprites outlive the level: unloadLevel only hides them, so their scale and alpha may
    // still be what the last level left.
    if (platform::DisplayObject* eye = objectOf(character(game, who).explodingEye)) {
      eye->setScale(1, 1);
      eye->setVisible(false);
      eye->setAlpha(1);
      eye->toFront();
    }
  }
}

void applyLevelParameters(GameContext& game) {
  AppState& app = game.appState;
  // The level's parameters travel as the record of the spiral, so mySpiralSprite has to be set
  // before this runs.
  const KPSprite* spiral = spriteOf(game.levelObjects.mySpiralSprite);
  const auto* record = spiral ? dynamic_cast<const KPLevelParameter*>(spiral->userInfo()) : nullptr;
  // A spiral without its record lies outside the document conventions: play it unrestricted.
  const KPLevelParameter fallback = [] {
    KPLevelParameter p;
    p.KPParamNoOfStillos = p.KPParamBrotherNoOfStillos = 99;
    return p;
  }();
  const KPLevelParameter& p = record ? *record : fallback;
  app.noOfStillosForLevelAtStart = app.noOfStillosForLevel = static_cast<int>(p.KPParamNoOfStillos);
  app.noOfBrotherStillosForLevelAtStart = app.noOfBrotherStillosForLevel =
      static_cast<int>(p.KPParamBrotherNoOfStillos);
  app.startLevelPhysicsOffscreen = p.KPParamStartLevelPhysicsOffscreen;
  // loadLevel has placed the layer and shifted its children by now, so a world that starts here
  // does not move them before they are in place.
  if (app.startLevelPhysicsOffscreen)
    startLevelPhysics(game);
  else
    game.gameState.physicsIsRunning = false;
  app.comicPanelAfter = p.comicPanelAfter;
  app.levelAutoRotation = p.KPAutoRotation;
}

void startSpiralGlow(GameContext& game) {
  GameState& state = game.gameState;
  // The pulses start from these values and run against each other: white falls from 1 to 0.3 (0.8
  // in world 4) while black rises from 0.6 to 1.
  if (platform::DisplayObject* white = objectOf(game.levelObjects.mySpiralSpriteWhite)) white->setAlpha(1);
  if (platform::DisplayObject* black = objectOf(game.levelObjects.mySpiralSprite)) black->setAlpha(0.6);
  state.levelSpiralTweenWhite =
      pulseObject(game, game.levelObjects.mySpiralSpriteWhite, 1, {.alpha = game.currentWorld == 4 ? 0.8 : 0.3});
  state.levelSpiralTweenBlack = pulseObject(game, game.levelObjects.mySpiralSprite, 1, {.alpha = 1});
}

// Deadly liquid that the white barrel may swallow is counted once, over the whole cell.
void countBarrelLiquid(GameContext& game) {
  LevelObjects& level = game.levelObjects;
  // This needs the barrel's handle and the finished liquid, so loadLevel calls it last. Without a
  // barrel, or with another kind of liquid, both counts stay 0.
  level.whiteBarrelParticlesInLevel = level.whiteBarrelParticlesDestroyed = 0;
  if (!objectOf(level.whiteBarrel) || game.gameState.liquidType != "LIQUID_DEATH") return;
  platform::PhysicsWorld* world = physicsOf(game);
  platform::ParticleSystem* system = world ? world->particleSystem(game.gameState.liquidFunParticleSystem) : nullptr;
  if (system) level.whiteBarrelParticlesInLevel = system->countInBox({-50, -50}, {306, 306});
}

}  // namespace

void loadLevel(GameContext& game, const std::string& fileName) {
  GameState& state = game.gameState;
  platform::PhysicsWorld* world = physicsOf(game);
  if (world) {
    // Started and paused at once, so that nothing moves while the sprites are built;
    // applyLevelParameters decides whether the level's physics runs before it is on screen.
    world->start(false);
    world->pause();
  }
  state.physicsIsRunning = false;
  game.appState.loadedLevelName = fileName;
  // A level that is still loaded has to go through unloadLevel first, because emptying the tables
  // here loses the handles that its clean-up needs.
  game.levelObjects = LevelObjects{};
  LevelObjects& level = game.levelObjects;

  level.levelLoader = KappelLoader::initWithContentOfFile(fileName);
  KappelLoader& loader = *level.levelLoader;
  loader.useKappelCollisionHandling();
  loader.instantiateSprites();
  loader.removeBackgroundColor();

  KPLayer* layer = loader.layerWithUniqueName("MAIN_LAYER");
  if (layer) {
    level.levelMainLayer = layer->handle();
    layer->setAlpha(0);
  }
  KPSprite* spiral = loader.spriteWithUniqueName("Spiral");
  KPSprite* spiralWhite = loader.spriteWithUniqueName("SpiralWhite");
  if (spiral) level.mySpiralSprite = spiral->handle();
  if (spiralWhite) {
    level.mySpiralSpriteWhite = spiralWhite->handle();
    spiralWhite->setBlendMode(platform::BlendMode::add);
  }
  for (Who who : kBothCharacters) prepareCharacter(game, who);
  state.stilloButtonDown = state.brotherButtonDown = false;
  prepareExplosionSprites(game);

  level.trapButtonTable = handles(loader.spritesWithTag(TRAP_BUTTON));
  for (platform::ObjectHandle button : level.trapButtonTable) {
    KPSprite* sprite = spriteOf(button);
    const auto* record = dynamic_cast<const KPTrapButton*>(sprite->userInfo());
    if (record && record->isPressed) sprite->setAnimationFrame(2);
  }
  prepareGhosts(game);
  level.myKPDoorPills = handles(loader.spritesWithTag(PILL_HERO));
  level.pillDoorTable = handles(loader.spritesWithTag(PILL_HERO_DOOR));
  level.myKPBrotherDoorPills = handles(loader.spritesWithTag(PILL_BROTHER));
  level.pillBrotherDoorTable = handles(loader.spritesWithTag(PILL_BROTHER_DOOR));
  level.noOfPillsCollected = level.noOfBrotherPillsCollected = 0;
  level.batteryDoorTable = handles(loader.spritesWithTag(BATTERY_DOOR));
  prepareBattery(game);
  state.forceFieldDir = state.brotherForceFieldDir = 0;

  if (layer) {
    // A child at (128, 128) moves to (0, 0), the layer's own origin, so turning the layer turns
    // the level about that point.
    for (std::size_t i = 0; i < layer->numChildren(); ++i) layer->child(i).translate(-kTurningPoint, -kTurningPoint);
    layer->setPosition(kOffScreenX, kLayerY);
  }
  applyLevelParameters(game);
  prepareLasers(game);

  // Without a previous time the first frame counts 0 ms, so the time spent loading does not reach
  // the lasers.
  state.oldTime.reset();
  state.portalAnimIn = "HeroPortalIn";
  state.portalAnimOut = "HeroPortalOut";
  state.portalBrotherAnimIn = "BrotherPortalIn";
  state.portalBrotherAnimOut = "BrotherPortalOut";
  state.doPortalAnimation = state.doBrotherPortalAnimation = false;
  addGameFrameListener(game);
  startSpiralGlow(game);
  // Ring bursts turn with the level.
  if (layer) moveRingEmittersTo(game, *layer);

  if (KPSprite* barrel = loader.spriteWithUniqueName("WhiteBarrel")) level.whiteBarrel = barrel->handle();
  if (KPSprite* background = loader.spriteWithUniqueName("WhiteBarrelBG")) level.whiteBarrelBG = background->handle();
  createLevelLiquid(game);
  countBarrelLiquid(game);
}

void resetLevelState(GameContext& game) {
  GameState& state = game.gameState;
  // Cleared here and not in unloadLevel, because finishLevelAfterSlideOut reads it after
  // unloading.
  game.appState.levelSolved = false;
  for (Who who : kBothCharacters) {
    Character c = character(game, who);
    c.buttonDown = false;
    showStilloButtonReleased(game, who);
    c.isDead = false;
    c.spiralsAway = false;
    // The flags above are reset for an absent character too; what follows needs its sprites.
    if (!c.inGame || !c.body) continue;
    if (KPSprite* eye = spriteOf(c.eyeAnim)) eye->playAnimation();
    if (platform::PhysicsWorld* world = physicsOf(game)) {
      if (KPSprite* body = spriteOf(c.body->sprite)) world->setActive(body->body(), true);
    }
    c.touchJoint = {};
  }
  state.barrierThatIsRemovedByHero = state.barrierThatIsRemovedByBrother = {};
  state.chargedBrothersWillExplode = 0;
}

void unloadLevel(GameContext& game) {
  GameState& state = game.gameState;
  LevelObjects& level = game.levelObjects;
  if (level.levelLoader) level.levelLoader->removeKappelCollisionHandling();
  // Back to plain downward gravity, so that the next level does not inherit another direction.
  if (platform::PhysicsWorld* world = physicsOf(game)) world->setGravity({0, 10});
  removeLevelLiquid(game);
  for (Who who : kBothCharacters)
    if (platform::DisplayObject* eye = objectOf(character(game, who).explodingEye)) eye->setVisible(false);
  // These find their sprites and joints through the level's tables, so they come before the loader
  // is released and levelObjects is emptied.
  releaseLasers(game);
  releaseGhosts(game);
  releaseBattery(game);
  removeGameFrameListener(game);
  for (Who who : kBothCharacters) {
    Character c = character(game, who);
    if (KPSprite* eye = spriteOf(c.eyeAnim)) {
      eye->setVisible(false);
      eye->removeAnimationHasChangedFrameObserver();
    }
    c.eyeAnim = {};
    // endLevel only pauses this tween; here it is cancelled, because its target is about to go.
    cancelTween(game, c.breathesTween);
  }
  state.touchedForceField = state.brotherTouchedForceField = {};
  cancelTween(game, state.whiteBarrelTween);
  cancelTween(game, state.whiteBarrelBGTween);
  cancelTween(game, state.levelSpiralTweenWhite);
  cancelTween(game, state.levelSpiralTweenBlack);
  // The shared ring emitters must not go with the level layer.
  if (game.engine && game.engine->stage) moveRingEmittersTo(game, *game.engine->stage);
  if (level.levelLoader) level.levelLoader->release();
  // Leaves levelLoader null, which showComicAfterLevelFinished takes as the sign that the level is
  // unloaded.
  game.levelObjects = LevelObjects{};
}
