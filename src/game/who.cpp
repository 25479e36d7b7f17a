/*
 * Maps a Who to the fixed traits and to the live state of that character, so that callers need no
 * branch of their own.
 */
#include "game/who.h"

// The tables are static, so the returned reference stays valid and Character can keep it.
const CharacterTraits& traits(Who who) {
  static const CharacterTraits hero{"Blob", "Hero_Lid_8", "HERO", "heroLoop", 98, 96, 1.1, 1.0, "E_HeroPooof", 1};
  static const CharacterTraits brother{"BrotherBlob", "Bros_Lid_8",     "BROTHER", "brotherLoop", 100, 98, 0.9,
                                       0.8,           "E_BrotherPooof", -1};
  return who == Who::hero ? hero : brother;
}

// Returns a view, not a copy of the state: setting inGame on the result changes heroInGame or
// brotherInGame itself. The view must not outlive `game`.
Character character(GameContext& game, Who who) {
  AppState& a = game.appState;
  GameState& g = game.gameState;
  LevelObjects& l = game.levelObjects;
  // The values are matched to the struct's fields by position. Many neighbours share a type, such
  // as the bool flags and the object handles, so two swapped lines would still compile and mix up
  // states. A new field must be added at the same place in the struct and in both lists.
  if (who == Who::hero)
    return {who,
            traits(who),
            l.myBlob,
            g.heroInGame,
            g.heroIsDead,
            g.heroSpiralsAway,
            g.heroEyeAnim,
            g.heroBreathesTween,
            g.stilloButtonDown,
            g.doPortalAnimation,
            a.noOfStillosForLevel,
            a.noOfStillosForLevelAtStart,
            g.heroTouchJoint,
            g.myExplodingEye,
            g.myChargedHero,
            g.gameUIGroup,
            g.myAnimatedStilloButtonUP,
            g.myAnimatedStilloButtonDOWN,
            g.myAnimatedStilloButtonOverlay,
            g.myAnimatedStilloButtonOverlayTween,
            g.myAnimatedStilloButtonButtonText,
            g.myAnimatedStilloButtonTouchCircle,
            g.heroStilloButtonListener};
  // The same order with the brother's records; pressesLeft, for example, is
  // noOfBrotherStillosForLevel here.
  return {who,
          traits(who),
          l.myBrotherBlob,
          g.brotherInGame,
          g.brotherIsDead,
          g.brotherSpiralsAway,
          g.brotherEyeAnim,
          g.brotherBreathesTween,
          g.brotherButtonDown,
          g.doBrotherPortalAnimation,
          a.noOfBrotherStillosForLevel,
          a.noOfBrotherStillosForLevelAtStart,
          g.brotherTouchJoint,
          g.myBrotherExplodingEye,
          g.myChargedBrother,
          g.gameUIBrotherGroup,
          g.myAnimatedBrotherButtonUP,
          g.myAnimatedBrotherButtonDOWN,
          g.myAnimatedBrotherButtonOverlay,
          g.myAnimatedBrotherButtonOverlayTween,
          g.myAnimatedBrotherButtonButtonText,
          g.myAnimatedBrotherButtonTouchCircle,
          g.brotherStilloButtonListener};
}
