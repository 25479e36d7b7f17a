// The game's particle presets: the thirteen emitters in their order and places, the smoke in
// the menus' bottom group, and the cups' restart.
#include "app/particle_presets.h"

#include <gtest/gtest.h>

#include "app/game_context.h"
#include "platform/display/group.h"
#include "platform/display/image_library.h"
#include "platform/host/engine.h"
#include "platform/particles/particles.h"
#include "platform/runtime/runtime.h"

namespace {

// The runtime is declared before the particles because their constructor takes it; members are
// built in this order and destroyed in reverse.
struct Presets : testing::Test {
  platform::Runtime runtime;
  platform::Particles particles{runtime};
  platform::Group stage;
  platform::Engine engine;
  GameContext game;

  Presets() {
    // Has to come before createParticlePresets, since the first test expects each emitter's
    // picture to be loaded from this folder.
    platform::images().setResourceFolder(STILLO_ASSETS_DIR);
    engine.runtime = &runtime;
    engine.stage = &stage;
    engine.particles = &particles;
    game.engine = &engine;
    // The group must exist before the presets are made: E1 is expected to have it as its parent.
    game.appState.menuBGGroup = stage.add<platform::Group>().handle();
    createParticlePresets(game);
  }
  // The image library is reached through a global function and outlives the fixture, so it is
  // emptied between tests.
  ~Presets() override { platform::images().clear(); }
};

TEST_F(Presets, ThirteenEmittersInTheirOrderPlaceAndType) {
  struct Expected {
    std::string name;
    double x, y, rotation;
    bool loops;
    std::string image;
    double rate, duration, delay;
  };
  std::vector<Expected> expected = {
      {"E1", 160, 200, 90, true, "images/particles/smoke.png", 1, 99999, 200},
      {"E_Cup", 160, 110, 0, false, "images/particles/ParticleCup.png", 8, 2000, 200},
      {"E_HeroPooof", 160, 320, 0, false, "images/particles/HeroPooof.png", 8, 700, 100},
      {"E_BrotherPooof", 160, 320, 0, false, "images/particles/HeroPooof.png", 8, 700, 100},
  };
  // The nine rings differ only in name and bring the list to 4 + 9 = 13 entries.
  for (int n = 1; n <= 9; ++n)
    expected.push_back(
        {"E_Rings_" + std::to_string(n), 160, 320, 0, false, "images/particles/ParticleRingStart.png", 5, 1000, 50});
  const auto& emitters = particles.emitters();
  // Stops the test on a wrong count, because the loop below indexes both lists with the same i.
  ASSERT_EQ(emitters.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    const platform::ParticleEmitter& made = *emitters[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(made.name(), e.name);
    EXPECT_EQ(made.x(), e.x);
    EXPECT_EQ(made.y(), e.y);
    EXPECT_EQ(made.rotation(), e.rotation);
    EXPECT_EQ(made.loops(), e.loops);
    EXPECT_FALSE(made.showsMarker());
    EXPECT_FALSE(made.isRunning());
    ASSERT_EQ(made.attachments().size(), 1u);
    const auto& a = made.attachments().front();
    EXPECT_EQ(a.type->properties.image, e.image);
    EXPECT_NE(a.type->picture, nullptr);
    EXPECT_EQ(a.rate, e.rate);
    EXPECT_EQ(a.durationMs, e.duration);
    EXPECT_EQ(a.delayMs, e.delay);
  }
  EXPECT_EQ(particles.displayObject("E1")->parent(), platform::resolve(game.appState.menuBGGroup));
  EXPECT_FALSE(particles.autoUpdates());
}

TEST_F(Presets, TheSmokeKeepsComingWhileTheMenusAreShown) {
  particles.start("E1");
  // Five minutes are 300000 ms, about three times the emitter's duration of 99999 ms, so it can
  // still be running only because it loops.
  for (int minute = 0; minute < 5; ++minute) particles.update(60000);
  EXPECT_TRUE(particles.emitter("E1")->isRunning());
  particles.update(1000);
  EXPECT_GT(particles.emitter("E1")->particleCount(), 0u);
}

TEST_F(Presets, ASecondRecordRestartsTheCupsWithoutASecondEmitter) {
  particles.start("E_Cup");
  // Sixty steps make one second, well inside the cups' 2000 ms duration, so the second start meets
  // an emitter that is still running.
  for (int i = 0; i < 60; ++i) particles.update(1000.0 / 60);
  const std::size_t falling = particles.emitter("E_Cup")->particleCount();
  ASSERT_GT(falling, 0u);
  particles.start("E_Cup");
  // These 200 ms are just the cups' start delay, so the restart has added one new cup by the end
  // of them.
  particles.update(200);
  EXPECT_EQ(particles.emitters().size(), 13u);
  EXPECT_EQ(particles.emitter("E_Cup")->particleCount(), falling + 1);  // the first cups still fall
  EXPECT_TRUE(particles.emitter("E_Cup")->isRunning());
}

}  // namespace
