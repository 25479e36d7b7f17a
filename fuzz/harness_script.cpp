// The harness's script language: any bytes as a script, parsed, and its first frames played.
#include <sstream>

#include "fuzz_scene.h"
#include "stillo2-harness/harness_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in{std::string(fuzz::bytes(data, size))};
  const harness::Script script = harness::parseScript(in);
  std::vector<harness::Action> due;
  for (std::uint64_t frame = 0; frame < 200; ++frame) harness::actionsAt(script, frame, due);
  for (const harness::Stroke& stroke : script.strokes) harness::actionsAt(script, stroke.lastFrame(), due);
  return 0;
}
