// Sprite animations: the node's own timing, runs and repetitions, events and the frame operations.
// The test sheet's "Blink" shows Box, Ball, Box for 1, 2 and 1 units; "Spin" shows Ball, Box.
#include <gtest/gtest.h>

#include "loader/nodes/animation_node.h"
#include "loader/nodes/sprite.h"
#include "loader_scene.h"

namespace {

// Builds the AnimationsProperties record of one sprite. AnimSpeed is fixed at 0.1 s per unit, and
// the times in the tests below rest on it: "Blink", with units 1, 2 and 1, holds its frames for
// 0.1, 0.2 and 0.1 s, so one run takes 0.4 s. Entries in others are further animations of the same
// sprite.
PV animation(const std::string& name, bool loop, int repetitions, bool restore, bool atStart,
             std::vector<PV> others = {}) {
  return D({{"AnimName", S(name)}, {"AnimLoop", B(loop)}, {"AnimRepetitions", I(repetitions)},
            {"AnimRestoreOriginalFrame", B(restore)}, {"AnimSpeed", R(0.1)}, {"AnimAtStart", B(atStart)},
            {"OtherAnimations", A(std::move(others))}});
}

// A level with the single sprite "Eye", plus a log of the animation events it sends. The listeners
// keep a pointer to this object, so it has to stay where it was built while the scene runs.
struct AnimatedLevel {
  LoaderScene scene;
  KPSprite* eye = nullptr;
  struct Seen {
    std::string name;
    // Read from the sprite while the event is being delivered, so it is the frame the sprite
    // reports at that moment.
    int frame;
    double ms;
  };
  std::vector<Seen> seen;

  explicit AnimatedLevel(PV properties) {
    KappelLoader& loader =
        scene.load("animated.pkps", levelDocument({sprite("Eye", 0, 50, 50, {{"AnimationsProperties", properties}})}));
    eye = loader.spriteWithUniqueName("Eye");
    // Listening starts once the level is loaded, so whatever is sent during loading is not in the
    // log.
    for (const char* name : {KPAnimationFramePerSpriteNotification, KPAnimationHasEndedPerSpriteNotification}) {
      eye->addEventListener(name, [this, name](const platform::Event& event) {
        EXPECT_EQ(event.object, eye->handle());
        seen.push_back({name, eye->currentAnimationFrame(), scene.nowMs()});
        return false;
      });
    }
  }
  std::vector<int> framesShown() const {
    std::vector<int> frames;
    for (const Seen& s : seen)
      if (s.name == KPAnimationFramePerSpriteNotification) frames.push_back(s.frame);
    return frames;
  }
  int endings() const {
    int count = 0;
    for (const Seen& s : seen) count += s.name == KPAnimationHasEndedPerSpriteNotification;
    return count;
  }
};

TEST(SpriteAnimation, SequenceFromTheFrameTable) {
  AnimatedLevel level(animation("Blink", false, 1, true, false));
  ASSERT_NE(level.eye->kpActiveAnimNode, nullptr);
  // (1 + 2 + 1) units at 0.1 s each.
  EXPECT_DOUBLE_EQ(level.eye->kpActiveAnimNode->animationTime(), 0.4);
  const auto table = RVDocumentLoader::sharedInstance().sheetOptionsForImageNamed("TestSheet", "RV_Test.prvs");
  ASSERT_TRUE(table);
  // The sequence holds frame numbers of the whole sheet, looked up here by sprite name, while
  // currentAnimationFrame() counts from 1 within the animation.
  const int box = table->frameNumberForSprite("Box"), ball = table->frameNumberForSprite("Ball");
  const platform::SpriteSequence& blink = level.eye->sequences().at(0);
  EXPECT_EQ(blink.name, "Blink");
  EXPECT_EQ(blink.frames, (std::vector<int>{box, ball, box}));
  EXPECT_EQ(blink.loopCount, 1);
  double total = 0;
  // frameMs may hold fewer entries than there are frames; its last entry then counts for the
  // remaining ones. It must have at least one, or size() - 1 would wrap round.
  for (std::size_t i = 0; i < blink.frames.size(); ++i) total += blink.frameMs[std::min(i, blink.frameMs.size() - 1)];
  EXPECT_NEAR(total, 400, 1e-9);
  EXPECT_EQ(level.eye->numberOfFrames(), 3);
  EXPECT_EQ(level.eye->animationName(), "Blink");
  EXPECT_TRUE(level.eye->isAnimationPaused());
}

TEST(SpriteAnimation, RunsItsRepetitionsThenRestoresFrameOne) {
  AnimatedLevel level(animation("Blink", false, 2, true, true));
  EXPECT_FALSE(level.eye->isAnimationPaused());
  level.scene.runFrames(90);
  // Frame 1 sends no event at launch, but does when the second run begins. Restoring it after the
  // last run sends none either, so the list stops at 3.
  EXPECT_EQ(level.framesShown(), (std::vector<int>{2, 3, 1, 2, 3}));
  EXPECT_EQ(level.endings(), 2);
  EXPECT_TRUE(level.eye->isAnimationPaused());
  EXPECT_EQ(level.eye->currentAnimationFrame(), 1);
  EXPECT_EQ(level.eye->frame(), 1);

  // Each frame stays for its own time, to within one tick: 0.1 s, then 0.2 s, then 0.1 s.
  ASSERT_GE(level.seen.size(), 3u);
  // The log mixes frame events and endings. Entries 0 and 1 are the arrivals of frames 2 and 3, so
  // their distance is the time of frame 2; entry 2 comes as the first run ends, whichever kind it
  // is.
  EXPECT_NEAR(level.seen[1].ms - level.seen[0].ms, 200, 17);
  EXPECT_NEAR(level.seen[2].ms - level.seen[1].ms, 100, 17);
}

TEST(SpriteAnimation, RunCountsAndLooping) {
  struct Case {
    bool loop;
    int repetitions;
    bool restore;
    int endings;  // at least, for a looping animation
    bool paused;
    // Compared only for an animation that has stopped, so the 0 in the looping case is a filler.
    // Zero repetitions without looping still give one run. Without restoring, the sprite goes on
    // showing frame 3 although currentAnimationFrame() is back at 1.
    int engineFrame;  // frame shown when the time is up
  } cases[] = {{false, 0, false, 1, true, 3}, {false, 1, true, 1, true, 1}, {true, 0, true, 5, false, 0}};
  for (const Case& c : cases) {
    AnimatedLevel level(animation("Blink", c.loop, c.repetitions, c.restore, true));
    level.scene.runFrames(150);  // over five runs' time
    if (c.loop) {
      EXPECT_GE(level.endings(), c.endings);
    } else {
      EXPECT_EQ(level.endings(), c.endings) << c.repetitions;
    }
    EXPECT_EQ(level.eye->isAnimationPaused(), c.paused) << c.loop << c.repetitions;
    if (c.paused) {
      EXPECT_EQ(level.eye->currentAnimationFrame(), 1);
      EXPECT_EQ(level.eye->frame(), c.engineFrame);
    }
  }
}

TEST(SpriteAnimation, RepetitionsAreNeverReset) {
  AnimatedLevel level(animation("Blink", false, 2, true, true));
  level.scene.runFrames(90);
  ASSERT_EQ(level.endings(), 2);
  level.eye->restartAnimation();
  level.scene.runFrames(90);
  // Three and not four: the runs already made still count after a restart, so the animation stops
  // after one more. 90 ticks are about 1.5 s, time enough for two runs of 0.4 s.
  EXPECT_EQ(level.endings(), 3);
  EXPECT_TRUE(level.eye->isAnimationPaused());
}

TEST(SpriteAnimation, PausedTimeAdvancesOneFrameOnResume) {
  AnimatedLevel level(animation("Blink", true, 0, true, true));
  // Two ticks, about 33 ms, are well inside the 0.1 s of frame 1, so no frame event comes before
  // the pause.
  level.scene.runFrames(2);
  level.eye->pauseAnimation();
  level.scene.runFrames(120);
  EXPECT_TRUE(level.framesShown().empty());
  level.eye->playAnimation();
  level.scene.runFrames(1);
  EXPECT_EQ(level.framesShown(), (std::vector<int>{2}));  // two seconds of pause, one frame
  level.scene.runFrames(1);
  // The rest of the paused time is dropped, not worked off tick by tick; frame 2 now stays for its
  // own 0.2 s.
  EXPECT_EQ(level.framesShown().size(), 1u);
}

TEST(SpriteAnimation, FrameEventsCarryTheFrameNotifications) {
  AnimatedLevel level(animation("Blink", true, 0, true, true));
  std::vector<std::string> keys;
  int globalEvents = 0;
  level.scene.runtime.events().add(KPAnimationFrameGlobalNotification, [&](const platform::Event&) {
    ++globalEvents;
    return false;
  });
  level.eye->setAnimationHasChangedFrameObserver([&](const platform::Event& event) {
    // Keeps the keys to those of frame 2, whose notifications are under test.
    if (level.eye->currentAnimationFrame() != 2) return false;
    for (const auto& [key, value] : *event.userInfo) keys.push_back(key);
    EXPECT_EQ(std::get<bool>(event.userInfo->at("heroLoop")), true);
    EXPECT_EQ(std::get<double>(event.userInfo->at("step")), 2);
    level.eye->setAnimationFrame(3);  // listeners may move the frame while the event runs
    return false;
  });
  // Frame 2 comes after about 0.1 s and the observer moves on to 3 at once. The remaining ticks
  // are fewer than the 0.1 s of frame 3, so it still shows at the check.
  level.scene.runFrames(10);
  EXPECT_EQ(keys, (std::vector<std::string>{"heroLoop", "step"}));
  EXPECT_EQ(level.eye->currentAnimationFrame(), 3);
  EXPECT_EQ(globalEvents, 1);
  level.eye->removeAnimationHasChangedFrameObserver();
  // Half a second is longer than a whole run, so frame 2 comes round again; an observer still in
  // place would add its keys a second time.
  level.scene.runFrames(30);
  EXPECT_EQ(keys.size(), 2u);
}

TEST(SpriteAnimation, FrameStepping) {
  AnimatedLevel level(animation("Blink", false, 1, true, false));
  KPSprite& s = *level.eye;
  // From frame 1 the looping step wraps to 3. The plain steps stop at the ends instead: next stays
  // on 3, previous stays on 1.
  s.setPreviousFrameAndLoop();
  EXPECT_EQ(s.currentAnimationFrame(), 3);
  EXPECT_TRUE(s.isAnimationAtLastFrame());
  s.setNextFrame();
  EXPECT_EQ(s.currentAnimationFrame(), 3);
  s.setNextFrameAndLoop();
  EXPECT_EQ(s.currentAnimationFrame(), 1);
  s.setPreviousFrame();
  EXPECT_EQ(s.currentAnimationFrame(), 1);
  s.setAnimationFrame(2);
  EXPECT_EQ(s.frame(), 2);
  EXPECT_TRUE(level.seen.empty());  // frames set by hand send no events

  s.prepareAnimationNamed("Unknown");
  EXPECT_EQ(s.currentAnimationFrame(), -1);
  EXPECT_EQ(s.animationName(), "");
  EXPECT_TRUE(s.isAnimationPaused());
  // With no animation prepared, playing must do no harm, and frame -1 must not pass for the last
  // one.
  s.playAnimation();
  EXPECT_FALSE(s.isAnimationAtLastFrame());
}

TEST(SpriteAnimation, OtherAnimationsAndTheSheetDocumentConstructor) {
  AnimatedLevel level(animation("Blink", false, 1, true, false,
                                {D({{"AnimName", S("Spin")}, {"RVScene", S("RV_Test.prvs")}, {"AnimLoop", B(true)},
                                    {"AnimSpeed", R(0.05)}})}));
  // The main animation and the one from OtherAnimations each get a node; preparing one by name
  // makes its node the active one.
  ASSERT_EQ(level.eye->kpAnimationNodes.size(), 2u);
  level.eye->prepareAnimationNamed("Spin");
  EXPECT_EQ(level.eye->sequence(), "Spin");
  EXPECT_EQ(level.eye->numberOfFrames(), 2);
  EXPECT_TRUE(level.eye->kpActiveAnimNode->kpLoop);

  // The sheet document's own keys: "Blink" starts at launch there, but stays paused on frame 1.
  KPSprite::Created made =
      KPSprite::createAnimatedSpriteFromRVDocument("Box", "TestSheet", "RV_Test.prvs", "Blink", nullptr);
  ASSERT_NE(made.sprite, nullptr);
  KPAnimationNode& node = *made.sprite->kpActiveAnimNode;
  EXPECT_EQ(node.kpRepetitions, 2);
  EXPECT_TRUE(node.kpAnimAtStart);
  EXPECT_DOUBLE_EQ(node.kpDelayPerUnit, 0.1);
  EXPECT_TRUE(made.sprite->isAnimationPaused());
  level.scene.runFrames(30);
  EXPECT_EQ(made.sprite->currentAnimationFrame(), 1);
}

TEST(SpriteAnimation, MissingAnimationBuildsAStillSprite) {
  LoaderScene scene;
  // The arguments after the name read: no loop, one repetition, no restoring, start at launch. The
  // sheet has no "Nope", so the sprite is still built, without an active animation, and the
  // console reports it.
  KappelLoader& loader = scene.load(
      "still.pkps", levelDocument({sprite("Eye", 0, 0, 0, {{"AnimationsProperties", animation("Nope", 0, 1, 0, 1)}})}));
  KPSprite* still = loader.spriteWithUniqueName("Eye");
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->kpActiveAnimNode, nullptr);
  EXPECT_TRUE(scene.console.contains("ERROR: Animation info is nil. Probably animation could not be found."));
}

}  // namespace
