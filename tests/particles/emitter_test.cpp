// The particle package: how many particles an emission gives and when, loops, restarts,
// clearing, the curves a particle follows, and where its particles live.
#include <gtest/gtest.h>

#include "platform/display/group.h"
#include "platform/display/image_library.h"
#include "platform/particles/particles.h"
#include "platform/runtime/console.h"
#include "platform/runtime/runtime.h"

namespace {

using platform::ParticleType;

// A type whose particles stay until the test is over.
ParticleType lasting() {
  // Lifetimes are in milliseconds, so this one is more than eleven days. A particle count then
  // equals the number emitted, unless a test clears or removes particles.
  ParticleType t;
  t.image = "images/particles/HeroPooof.png";
  t.lifetime = 1e9;
  return t;
}

// Holds a package on its own runtime. The runtime is declared first because the package is built
// from it, and so it is also destroyed last.
struct Package : testing::Test {
  platform::Runtime runtime;
  platform::Particles particles{runtime};

  Package() { platform::images().setResourceFolder(STILLO_ASSETS_DIR); }
  ~Package() override { platform::images().clear(); }

  // Makes an emitter with one attached type named after it. The type and the emitter must both
  // exist before they are attached, since attaching fails on an unknown name. Tests that loop over
  // cases reuse a name and count from zero each time, so creating it again has to give an emitter
  // without particles.
  platform::ParticleEmitter& emitter(const char* name, bool loops, double rate, double duration, double delay,
                                     ParticleType type = lasting()) {
    particles.defineType(std::string("T_") + name, type);
    auto& e = particles.createEmitter(name, 160, 240, 0, false, loops);
    particles.attach(name, std::string("T_") + name, rate, duration, delay);
    return e;
  }
  // Runs the package in steps of `step` ms for `ms` ms.
  void run(double ms, double step = 1000.0 / 60) {
    // The small margin keeps rounding in the summed steps from adding one more step at the end. A
    // time that is no multiple of the step is overrun, because the last step is a whole one.
    for (double t = 0; t < ms - 1e-9; t += step) particles.update(step);
  }
};

// Particles fall due at the start of each interval, so a part interval at the end still gives one:
// at 1 per second over 99999 ms the last is due at 99000, which makes 100.
TEST_F(Package, OneEmissionGivesRateTimesDurationParticlesAndEnds) {
  struct Case {
    double rate, duration, delay;
    std::size_t count;
  } cases[] = {
      {8, 2000, 200, 16},  // the record cups
      {8, 700, 100, 6},    // a burst: due at 0, 125, …, 625 ms of its 700
      {5, 1000, 50, 5},    // the rings
      {1, 99999, 200, 100}, {0, 1000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " per second for " << c.duration << " ms");
    auto& e = emitter("E", false, c.rate, c.duration, c.delay);
    particles.start("E");
    // The extra second lets the emission finish. Steps of 50 ms do not line up with the 125 ms
    // between particles at 8 per second, so the count has to come from due times and not from the
    // steps.
    run(c.delay + c.duration + 1000, 50);
    EXPECT_EQ(e.particleCount(), c.count);
    EXPECT_FALSE(e.isRunning());
  }
}

TEST_F(Package, TheFirstParticleComesWhenTheDelayIsOver) {
  auto& e = emitter("E", false, 10, 1000, 200);
  particles.start("E");
  run(190, 10);
  EXPECT_EQ(e.particleCount(), 0u);
  // An emitter waiting out its delay already counts as running.
  EXPECT_TRUE(e.isRunning());
  run(10, 10);
  EXPECT_EQ(e.particleCount(), 1u);
  run(100, 10);
  EXPECT_EQ(e.particleCount(), 2u);
}

TEST_F(Package, ALoopBeginsItsDelayAndDurationAgainUntilStopped) {
  auto& e = emitter("E", true, 10, 300, 100);  // three particles every 400 ms
  particles.start("E");
  run(2000, 25);
  // The fifth round ends at exactly 2000 ms and the next particle would be due at 2100, hence 5 *
  // 3.
  EXPECT_EQ(e.particleCount(), 15u);
  EXPECT_TRUE(e.isRunning());
  particles.stop("E");
  run(2000, 25);
  EXPECT_EQ(e.particleCount(), 15u);
  EXPECT_FALSE(e.isRunning());
}

TEST_F(Package, ARestartEmitsAgainFromTheSameEmitterAndKeepsTheLiveParticles) {
  auto& e = emitter("E_Cup", false, 8, 2000, 200);
  particles.start("E_Cup");
  run(1000, 25);  // due at 200, 325, …, 950: seven so far
  ASSERT_EQ(e.particleCount(), 7u);
  EXPECT_TRUE(particles.start("E_Cup"));
  run(3000, 25);
  // The restart drops the nine particles the first emission still owed and gives a full sixteen
  // after a new delay. The seven live ones are kept.
  EXPECT_EQ(e.particleCount(), 7u + 16u);
  EXPECT_EQ(particles.emitters().size(), 1u);
  EXPECT_EQ(particles.emitter("E_Cup"), &e);
}

TEST_F(Package, ClearingRemovesEveryLiveParticleAndEmittersGoOn) {
  auto& a = emitter("A", true, 20, 1000, 0);
  auto& b = emitter("B", false, 20, 1000, 0);
  particles.start("A");
  particles.start("B");
  run(500, 50);
  particles.clearAll();
  EXPECT_EQ(a.particleCount() + b.particleCount(), 0u);
  EXPECT_TRUE(a.isRunning());
  // Emitter A has half of its duration left, and at one particle every 50 ms this time is enough
  // for new ones.
  run(100, 50);
  EXPECT_GT(a.particleCount(), 0u);
}

TEST_F(Package, ParticlesGoWhenTheyFadeOutOrTheirLifeIsOver) {
  // Speeds are per second and ages in milliseconds. The smoke reaches its maximum of 0.5 at 1000
  // ms, holds it until 3000, then loses 0.5 a second: 0.25 at 3500 and nothing at 4000. At age 0
  // it is just as invisible but not gone, as its fade-out has not begun.
  ParticleType smoke = lasting();
  smoke.alphaStart = 0, smoke.alphaMax = 0.5, smoke.fadeInSpeed = 0.5, smoke.fadeOutSpeed = -0.5;
  smoke.fadeOutDelay = 3000, smoke.lifetime = 4000;
  // The puff's fade-out begins before it has reached full alpha, so it falls from the 0.3 it has
  // at 300 ms and is gone at 600, long before its lifetime ends.
  ParticleType puff = lasting();
  puff.alphaStart = 0, puff.fadeInSpeed = 1, puff.fadeOutSpeed = -1, puff.fadeOutDelay = 300, puff.lifetime = 1300;
  struct Case {
    const ParticleType& type;
    double age, alpha;
    bool gone;
  } cases[] = {
      {smoke, 0, 0, false},       {smoke, 500, 0.25, false}, {smoke, 1000, 0.5, false}, {smoke, 2999, 0.5, false},
      {smoke, 3500, 0.25, false}, {smoke, 4000, 0, true},    {puff, 300, 0.3, false},   {puff, 450, 0.15, false},
      {puff, 600, 0, true},       {puff, 601, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "age " << c.age);
    EXPECT_NEAR(platform::particleAlpha(c.type, c.age), c.alpha, 1e-9);
    EXPECT_EQ(platform::particleExpired(c.type, c.age), c.gone);
  }
}

TEST_F(Package, ScaleGrowsToItsMaximumAndAStartAboveItStays) {
  ParticleType t = lasting();
  t.scaleInSpeed = 0.2, t.scaleMax = 6;
  EXPECT_NEAR(platform::particleScale(t, 2.8, 0), 2.8, 1e-9);
  EXPECT_NEAR(platform::particleScale(t, 2.8, 5000), 3.8, 1e-9);
  EXPECT_NEAR(platform::particleScale(t, 5.9, 1000), 6, 1e-9);
  EXPECT_NEAR(platform::particleScale(t, 6.5, 1000), 6.5, 1e-9);
  ParticleType ring = lasting();
  ring.scaleInSpeed = 0.8;  // no maximum
  EXPECT_NEAR(platform::particleScale(ring, 0.2, 3000), 2.6, 1e-9);
}

TEST_F(Package, TheSameSeedGivesTheSameParticles) {
  ParticleType t = lasting();
  t.shape = platform::EmissionShape::circle, t.radius = 50, t.scaleVariation = 0.5, t.rotationVariation = 180;
  auto positions = [&](platform::Particles& p) {
    p.defineType("T", t);
    p.createEmitter("E", 100, 100, 30, false, false);
    p.attach("E", "T", 20, 500, 0);
    p.start("E");
    // Forty steps are about 667 ms, past the 500 ms emission, so all ten particles are compared.
    for (int i = 0; i < 40; ++i) p.update(1000.0 / 60);
    std::vector<double> out;
    const auto& pool = p.emitter("E")->attachments().front().pool;
    for (std::size_t i = 0; i < pool.size(); ++i) out.insert(out.end(), {pool.x0(i), pool.y0(i), pool.scale0(i)});
    return out;
  };
  // No seed is passed to either package, so two fresh ones must begin from the same one. The
  // values are compared exactly, without a tolerance.
  platform::Runtime otherRuntime;
  platform::Particles other(otherRuntime);
  EXPECT_EQ(positions(particles), positions(other));
}

TEST_F(Package, ParticlesStayInTheGroupWhereTheyWereBornWhenTheEmitterMoves) {
  ParticleType t = lasting();
  t.velocityStart = 60;  // up, at rotation 0
  auto& e = emitter("E", false, 1, 500, 0, t);
  particles.start("E");
  // The single particle is due at 0 ms, so this short step gives birth to it before the emitter is
  // moved.
  particles.update(1);
  particles.displayObject("E")->setPosition(0, 0);
  particles.update(999);
  const auto& pool = e.attachments().front().pool;
  ASSERT_EQ(pool.size(), 1u);
  // The pool keeps the place of birth, which neither the move nor a second of flight changes.
  // Screen y grows downwards, so upward speed is negative.
  EXPECT_DOUBLE_EQ(pool.x0(0), 160);
  EXPECT_DOUBLE_EQ(pool.y0(0), 240);
  EXPECT_NEAR(pool.vy(0), -60, 1e-9);
  EXPECT_NEAR(pool.vx(0), 0, 1e-9);
}

TEST_F(Package, AParticleMadeToGoOutsideTheScreenGoesWhenItsGroupShowsItOutside) {
  platform::Group stage;
  auto& shifted = stage.add<platform::Group>();
  shifted.setPosition(0, 200);  // shows y 240 at 440
  for (bool kill : {true, false}) {
    SCOPED_TRACE(kill ? "removed outside" : "kept outside");
    ParticleType t = lasting();
    t.velocityStart = -200;  // down, at rotation 0
    t.killOutsideScreen = kill;
    auto& e = emitter("E", false, 1, 100, 0, t);
    // The emitter must be in the shifted group before it starts, as particles belong to the group
    // they are born in. Only that group's offset carries the particle past the 480-point screen
    // edge; its own y stays well inside.
    shifted.insert(*particles.displayObject("E"));
    particles.start("E");
    run(150, 50);  // at y 270 in its group, 470 on screen
    EXPECT_EQ(e.particleCount(), 1u);
    run(100, 50);  // 290 in its group, 490 on screen
    EXPECT_EQ(e.particleCount(), kill ? 0u : 1u);
  }
}

TEST_F(Package, AnEmitterStandsOnTheStageAndAfterItsObjectIsRemovedComesBackThereInItsPlace) {
  platform::Group stage, level;
  // With a stage given, a new emitter's display object is put there at once.
  platform::Particles onStage(runtime, &stage);
  onStage.defineType("T", lasting());
  auto& e = onStage.createEmitter("E_Rings_1", 160, 320, 0, false, false);
  onStage.attach("E_Rings_1", "T", 5, 1000, 0);
  ASSERT_EQ(stage.numChildren(), 1u);
  EXPECT_EQ(&stage.child(0), onStage.displayObject("E_Rings_1"));
  level.insert(*onStage.displayObject("E_Rings_1"));
  onStage.displayObject("E_Rings_1")->setPosition(40, 50);
  onStage.start("E_Rings_1");
  // Eighteen frames are 300 ms, so particles are alive when the layer goes.
  for (int i = 0; i < 18; ++i) onStage.update(1000.0 / 60);
  level.removeAll();  // the level's layer is released with the emitter in it
  EXPECT_EQ(e.particleCount(), 0u);
  EXPECT_DOUBLE_EQ(e.x(), 40);
  // Asking for the display object makes it anew on the stage at the last position set. The emitter
  // itself, and the reference to it, outlive the object.
  platform::DisplayObject* again = onStage.displayObject("E_Rings_1");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->parent(), &stage);
  EXPECT_DOUBLE_EQ(again->y(), 50);
  // The emission was not started again: its 1000 ms are still running, and new particles show that
  // it went on.
  for (int i = 0; i < 18; ++i) onStage.update(1000.0 / 60);
  EXPECT_GT(e.particleCount(), 0u);
}

TEST_F(Package, UnknownNamesSayWhatWasAskedAndChangeNothing) {
  platform::ConsoleCapture console;
  EXPECT_FALSE(particles.start("E9"));
  // Neither name is known here, yet only the emitter is reported, because it is looked up first.
  EXPECT_FALSE(particles.attach("E9", "Smoke", 1, 1, 1));
  EXPECT_EQ(particles.displayObject("E9"), nullptr);
  particles.createEmitter("E", 0, 0, 0, false, false);
  EXPECT_FALSE(particles.attach("E", "Nothing", 1, 1, 1));
  EXPECT_EQ(console.lines(),
            (std::vector<std::string>{
                "Particles: no emitter named E9 to start", "Particles: no emitter named E9 to attach",
                "Particles: no emitter named E9 to display", "Particles: no particle type named Nothing"}));
}

TEST_F(Package, TheAutomaticUpdateFollowsThePlatformClock) {
  auto& e = emitter("E", false, 50, 1000, 0);
  particles.start("E");
  runtime.stepLogic();
  EXPECT_EQ(e.particleCount(), 0u);
  particles.setAutoUpdate(true);
  for (int i = 0; i < 31; ++i) runtime.stepLogic();
  // The step taken before automatic updates were on does not count, so the time is 31 steps, about
  // 516.7 ms. The particle due at 520 is still to come.
  EXPECT_NEAR(particles.timeMs(), 31 * 1000.0 / 60, 1e-6);
  EXPECT_EQ(e.particleCount(), 26u);  // every 20 ms from 0 to 500
  particles.setAutoUpdate(false);
  runtime.stepLogic();
  EXPECT_NEAR(particles.timeMs(), 31 * 1000.0 / 60, 1e-6);
}

}  // namespace
