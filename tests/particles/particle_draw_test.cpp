// Drawing: every live particle of an emitter goes out in one run, where its group shows it,
// and a steady frame of looping emitters neither updates nor draws with the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/display/group.h"
#include "platform/display/image_library.h"
#include "platform/particles/particles.h"
#include "platform/render/render_headless.h"
#include "platform/runtime/runtime.h"

namespace {
// Counts calls of the replaced operator new below, which serves the whole program and not just
// this test. It is atomic because other threads may allocate too.
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  // malloc may return null for size 0, while operator new must return a valid pointer, so at least
  // one byte is requested.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// Sized deletes must end in free as well, since the memory came from malloc.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Scene {
  platform::Runtime runtime;
  platform::Particles particles{runtime};
  platform::HeadlessCanvas canvas{320, 480};
  platform::Group root;

  Scene() { platform::images().setResourceFolder(STILLO_ASSETS_DIR); }
  ~Scene() { platform::images().clear(); }

  // Uses one name for both the type and its emitter, and moves the emitter's display object into
  // the drawn root.
  void emitter(const char* name, double x, double y, platform::ParticleType type, double rate, bool loops) {
    particles.defineType(name, type);
    particles.createEmitter(name, x, y, 0, false, loops);
    particles.attach(name, name, rate, 1000, 0);
    root.insert(*particles.displayObject(name));
    particles.start(name);
  }
};

platform::ParticleType ring() {
  platform::ParticleType t;
  t.image = "images/particles/ParticleRingStart.png";
  t.width = t.height = 32;
  t.shape = platform::EmissionShape::circle;
  t.radius = 20;
  // The short life bounds the live particles: at 90 a second about 54 exist at once, so a pool
  // stops growing after 600 ms.
  t.lifetime = 600;
  return t;
}

TEST(ParticleDraw, AnEmittersParticlesAreOneRunWhereTheirGroupShowsThem) {
  Scene scene;
  auto& moved = scene.root.add<platform::Group>();
  moved.setPosition(100, 0);  // the emitter's group shifts what it shows
  scene.particles.defineType("Ring", ring());
  scene.particles.createEmitter("E", 60, 240, 0, false, false);
  scene.particles.attach("E", "Ring", 200, 1000, 0);
  moved.insert(*scene.particles.displayObject("E"));
  scene.particles.start("E");
  // One 200 ms step gives out all that fell due in it, at one particle every 5 ms about 40.
  scene.particles.update(200);
  ASSERT_GT(scene.particles.emitter("E")->particleCount(), 30u);
  scene.canvas.drawFrame(scene.root);
  EXPECT_EQ(scene.canvas.renderer().drawCallsLastFrame(), 1);
  // The rings' gold shows around (160, 240), nothing around (60, 240).
  int lit = 0;
  for (int dx = -30; dx <= 30; dx += 2) {
    const SDL_Color c = scene.canvas.pixel(160 + dx, 240);
    lit += c.r > 60;
    EXPECT_LT(scene.canvas.pixel(60 + dx, 240).r, 10);
  }
  EXPECT_GT(lit, 0);
}

TEST(ParticleDraw, ASteadyFrameAllocatesNothing) {
  Scene scene;
  platform::ParticleType smoke = ring();
  smoke.image = "images/particles/smoke.png";
  smoke.shape = platform::EmissionShape::line;
  smoke.radius = 150;
  scene.emitter("Smoke", 160, 200, smoke, 40, true);
  scene.emitter("Rings", 160, 300, ring(), 90, true);
  // Without this, running frames would not move the particles on and the count below would cover
  // drawing alone.
  scene.particles.setAutoUpdate(true);
  for (int i = 0; i < 90; ++i) scene.runtime.runFrame(), scene.canvas.drawFrame(scene.root);  // pools reach their size
  const long before = allocations.load();
  // Two seconds are measured, so each 1000 ms loop also begins again within them, and that must
  // not allocate either.
  for (int i = 0; i < 120; ++i) scene.runtime.runFrame(), scene.canvas.drawFrame(scene.root);
  EXPECT_EQ(allocations.load() - before, 0);
  // Shows that the measured frames had particles to update and draw.
  EXPECT_GT(scene.particles.emitter("Smoke")->particleCount(), 0u);
}

}  // namespace
