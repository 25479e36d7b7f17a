// A whole level document: loaded, built with every node, joint, parallax and path, run for a
// few frames with physics and released, the sheets it names taken from the shipped resources.
#include "fuzz_scene.h"
#include "loader/kappel_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Scene scene;
  fuzz::writeScratch("levels/Fuzz.pkps", fuzz::bytes(data, size));
  auto loader = KappelLoader::initWithContentOfFile("Fuzz.pkps", fuzz::scratch());
  if (!loader->isLoaded()) return 0;
  loader->instantiateSprites();
  loader->useKappelCollisionHandling();
  scene.runFrames(5);
  loader->release();
  return 0;
}
