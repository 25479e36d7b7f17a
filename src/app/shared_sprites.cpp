/*
 * Builds the long-lived effect sprites and records their handles in GameState and AppState. A
 * sheet sprite starts as a SpriteSource, make loads it and inserts it into the parent group, and
 * place gives it its first look and returns the handle to store. The group owns what is inserted,
 * so the records hold handles that have to be resolved before use. The particle images bypass that
 * path and are read straight from PNG files.
 */
#include "app/shared_sprites.h"

#include <string_view>

#include "app/game_context.h"
#include "loader/kappel_loader.h"
#include "platform/display/display_tween.h"
#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/host/engine.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr std::string_view kHeroDocument = "RV_Hero.prvs";
constexpr std::string_view kHeroSheet = "HeroAnimations";
constexpr std::string_view kButtonsSheet = "SpecialGearWheels";
constexpr std::string_view kInteractivityDocument = "WorldAllInteractivity.prvs";
constexpr std::string_view kInteractivitySheet = "Interactivity";

struct SpriteSource {
  std::string_view sprite, sheet, document, animation;  // no animation: a still sprite
};

constexpr SpriteSource kExplodingEye{"Auge_1_Stand", kHeroSheet, kHeroDocument, "HeroExplodes"};
constexpr SpriteSource kBrotherExplodingEye{"Auge_1_Stand", kHeroSheet, kHeroDocument, "BrotherExplodes"};
constexpr SpriteSource kCharged{"HeroCharge01", kInteractivitySheet, kInteractivityDocument, "ALL-HeroCharged"};

struct ParticleImage {
  std::string_view file;
  double width, height;
  // A pointer to member lets one constant table name the target field, so the loop in
  // createSharedSprites can fill four different AppState handles.
  platform::ObjectHandle AppState::*field;
};

constexpr ParticleImage kParticleImages[] = {
    {"images/particles/HeroPooof.png", 16, 16, &AppState::particleHeroPooof},
    {"images/particles/ParticleCup.png", 22, 27, &AppState::particleCup},
    {"images/particles/smoke.png", 128, 128, &AppState::particleSmoke},
    {"images/particles/ParticleRingStart.png", 32, 32, &AppState::particleRing},
};

// The sprite in `parent`, or nothing when its sheet document does not have it.
KPSprite* make(platform::Group& parent, const SpriteSource& source) {
  KPSprite::Created created =
      source.animation.empty()
          ? KappelLoader::createSpriteFromRVDocument(nullptr, source.sprite, source.sheet, source.document)
          : KappelLoader::createAnimatedSpriteFromRVDocument(nullptr, source.sprite, source.sheet, source.document,
                                                             source.animation);
  // With no owned sprite there is nothing to insert, so the loader's plain pointer goes back as it
  // is, null included; place accepts null.
  if (!created.owned) return created.sprite;
  // The raw pointer is taken before the move, because created.owned no longer holds the sprite
  // afterwards. It stays valid as long as the group keeps the sprite.
  KPSprite* sprite = created.owned.get();
  parent.insert(std::move(created.owned));
  return sprite;
}

// The defaults describe an opaque, visible sprite at the origin in its natural size, so callers
// name just the values that differ.
struct Look {
  double x = 0, y = 0;
  double scale = 1, alpha = 1;
  bool visible = true;
};

// A null sprite yields an empty handle, so missing art leaves a field that resolves to nothing
// instead of stopping start-up.
platform::ObjectHandle place(KPSprite* sprite, const Look& look) {
  if (!sprite) return {};
  sprite->setPosition(look.x, look.y);
  sprite->setScale(look.scale, look.scale);
  sprite->setAlpha(look.alpha);
  sprite->setVisible(look.visible);
  return sprite->handle();
}

// A character's stillo button: up, down and the pressed overlay, which sits `overlayDx`,
// `overlayDy` from the up sprite.
struct StilloButton {
  platform::ObjectHandle GameState::*up;
  platform::ObjectHandle GameState::*down;
  platform::ObjectHandle GameState::*overlay;
  std::string_view who;  // "Hero" or "Brother"
  double overlayDx, overlayDy;
};

// Up and down share one spot and differ in alpha, 1 against 0, so the button starts released. The
// overlay is both transparent and invisible, so showing it means changing both. With zero origins,
// Hero's buttons are at 54, 424 and the overlay at 47, 426.5.
void makeStilloButton(GameContext& game, platform::Group& parent, const StilloButton& button, double x, double y) {
  auto source = [&](std::string_view suffix) {
    // "Hero" with "UP" gives "Stillo_Button_Hero_UP". The string must be a named local, since
    // SpriteSource holds views and would dangle if the text died before make returned.
    const std::string name = "Stillo_Button_" + std::string(button.who) + "_" + std::string(suffix);
    return make(parent, {name, kButtonsSheet, kHeroDocument, {}});
  };
  GameState& g = game.gameState;
  g.*button.up = place(source("UP"), {.x = x, .y = y, .alpha = 1});
  g.*button.down = place(source("DOWN"), {.x = x, .y = y, .alpha = 0});
  g.*button.overlay =
      place(source("DOWN2"), {.x = x + button.overlayDx, .y = y + button.overlayDy, .alpha = 0, .visible = false});
}

}  // namespace

void createSharedSprites(GameContext& game, platform::Group& parent) {
  GameState& g = game.gameState;
  // Without an engine the origins fall back to 0, which leaves the buttons at their plain content
  // coordinates.
  const double originX = game.engine ? game.engine->originX() : 0;
  const double originY = game.engine ? game.engine->originY() : 0;

  g.myExplodingEye = place(make(parent, kExplodingEye), {.visible = false});
  // Both charged sprites come from the same source and differ in scale, 1.1 here and 0.9 for the
  // brother.
  g.myChargedHero = place(make(parent, kCharged), {.scale = 1.1, .alpha = 0.7, .visible = false});
  g.myBrotherExplodingEye = place(make(parent, kBrotherExplodingEye), {.visible = false});
  g.myChargedBrother = place(make(parent, kCharged), {.scale = 0.9, .alpha = 0.7, .visible = false});

  constexpr double kButtonY = 424;
  // The origin is added for Hero and subtracted for Brother, which keeps the pair mirrored about x
  // = 160. An originX of -20 gives 34 and 286, and an originY of -40 lowers both to 464.
  makeStilloButton(game, parent,
                   {&GameState::myAnimatedStilloButtonUP, &GameState::myAnimatedStilloButtonDOWN,
                    &GameState::myAnimatedStilloButtonOverlay, "Hero", -7, 2.5},
                   54 + originX, kButtonY - originY);
  makeStilloButton(game, parent,
                   {&GameState::myAnimatedBrotherButtonUP, &GameState::myAnimatedBrotherButtonDOWN,
                    &GameState::myAnimatedBrotherButtonOverlay, "Brother", 7, 3},
                   266 - originX, kButtonY - originY);

  for (int w = 1; w <= kNumberOfWorlds; ++w) {
    const std::string name = "SmallGearWheel-W0" + std::to_string(w);
    // Worlds count from 1 and the array from 0, so "SmallGearWheel-W01" lands in slot 0. The zero
    // in the name is a literal, so this pattern suits one-digit world numbers.
    g.myRotatingGear[static_cast<std::size_t>(w - 1)] =
        place(make(parent, {name, kButtonsSheet, kHeroDocument, {}}), {.x = -160, .y = 400, .visible = false});
  }
  if (game.switches.MODE_SHOW_TOUCH) {
    g.myFingerTouch = place(make(parent, {"WhiteTouch", kHeroSheet, kHeroDocument, {}}),
                            {.x = -1000, .y = -1000, .scale = 1.49, .visible = false});
    // The pulse needs both a runtime to drive it and a marker that was really made. Both tweens
    // share one duration and one set of options, so size (1.49 to 1.8) and alpha (1 to 0.7) swing
    // in step.
    if (game.runtime && platform::resolve(g.myFingerTouch)) {
      const platform::TweenOptions pulse{.ease = platform::easing::inOutSine, .repeatCount = 0, .reflect = true};
      auto target = platform::displayTarget(g.myFingerTouch);
      game.runtime->tweens().tween(target, 1.3, {.xScale = 1.8, .yScale = 1.8}, pulse);
      game.runtime->tweens().tween(target, 1.3, {.alpha = 0.7}, pulse);
    }
  }
  g.myChargedBrothersCounter = 0;

  for (const ParticleImage& particle : kParticleImages) {
    // insert returns a reference to the image now owned by the group, so it can still be placed
    // and its handle stored after ownership has passed on.
    platform::DisplayObject& image =
        parent.insert(platform::Image::fromFile(particle.file, particle.width, particle.height));
    image.setX(-200);
    image.setVisible(false);
    game.appState.*particle.field = image.handle();
  }
}
