// bench_documents: reading a level-sized property-list document, deep-copying its node
// section (what every loader construction does), and writing the tree as JSON.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "loader/kp_dictionary.h"
#include "loader/kp_json.h"

namespace {

// A document shaped like a level: one main layer of `sprites` sprite descriptions with a body.
std::string levelDocument(int sprites) {
  // The header opens the plist and the root dict, and the next two lines open NODES_INFO, its
  // single layer dict and the layer's Children array. The return statement closes them in reverse
  // order, so a level of nesting added here needs its closing tag there.
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  doc += "\t<key>Author</key>\n\t<string>bench</string>\n\t<key>NODES_INFO</key>\n\t<array>\n\t\t<dict>\n";
  doc += "\t\t\t<key>NodeType</key>\n\t\t\t<string>KPLayer</string>\n\t\t\t<key>Children</key>\n\t\t\t<array>\n";
  for (int i = 0; i < sprites; ++i) {
    // Only the name changes from pass to pass (Sprite_0, Sprite_1 and so on), so the 50 and 400
    // sizes hold the same mix of strings, numbers and nested containers.
    doc += "\t\t\t\t<dict>\n\t\t\t\t\t<key>UniqueName</key>\n\t\t\t\t\t<string>Sprite_" + std::to_string(i) +
           "</string>\n\t\t\t\t\t<key>TextureProperties</key>\n\t\t\t\t\t<dict>\n"
           "\t\t\t\t\t\t<key>Position</key>\n\t\t\t\t\t\t<string>{120.5, 64}</string>\n"
           "\t\t\t\t\t\t<key>Scale</key>\n\t\t\t\t\t\t<string>{1, 1}</string>\n"
           "\t\t\t\t\t\t<key>Color</key>\n\t\t\t\t\t\t<string>{{1, 1}, {1, 1}}</string>\n"
           "\t\t\t\t\t\t<key>Tag</key>\n\t\t\t\t\t\t<integer>12</integer>\n"
           "\t\t\t\t\t\t<key>Opacity</key>\n\t\t\t\t\t\t<real>1</real>\n\t\t\t\t\t</dict>\n"
           "\t\t\t\t\t<key>PhysicProperties</key>\n\t\t\t\t\t<dict>\n"
           "\t\t\t\t\t\t<key>Type</key>\n\t\t\t\t\t\t<integer>0</integer>\n"
           "\t\t\t\t\t\t<key>RV_ComplexShapes</key>\n\t\t\t\t\t\t<array>\n\t\t\t\t\t\t\t<dict>\n"
           "\t\t\t\t\t\t\t\t<key>Fixture</key>\n\t\t\t\t\t\t\t\t<array>\n\t\t\t\t\t\t\t\t\t<array>\n"
           "\t\t\t\t\t\t\t\t\t\t<string>{-10, -10}</string>\n\t\t\t\t\t\t\t\t\t\t<string>{10, -10}</string>\n"
           "\t\t\t\t\t\t\t\t\t\t<string>{10, 10}</string>\n\t\t\t\t\t\t\t\t\t</array>\n"
           "\t\t\t\t\t\t\t\t</array>\n\t\t\t\t\t\t\t</dict>\n\t\t\t\t\t\t</array>\n\t\t\t\t\t</dict>\n"
           "\t\t\t\t</dict>\n";
  }
  return doc + "\t\t\t</array>\n\t\t</dict>\n\t</array>\n</dict>\n</plist>\n";
}

void readLevelDocument(benchmark::State& state) {
  const std::string text = levelDocument(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Reading uses up the stream, so each pass needs a new one. Its copy of the text counts in the
    // measured time, as does freeing the tree at the end of the pass.
    std::istringstream in(text);
    auto root = KPDictionary::initWithContentOfFile(&in);
    benchmark::DoNotOptimize(root.get());
  }
  // Each pass reads the whole text, so passes times its size gives a throughput that can be
  // compared between the two document sizes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(readLevelDocument)->Arg(50)->Arg(400);

// The document is parsed once, before the timed loop, and each pass copies from that same tree. A
// pass covers the key lookup, the copy and its release.
void deepCopyNodes(benchmark::State& state) {
  std::istringstream in(levelDocument(static_cast<int>(state.range(0))));
  const auto root = KPDictionary::initWithContentOfFile(&in);
  for (auto _ : state) {
    auto nodes = KPArray::initWithArray(root->arrayForKey("NODES_INFO"));
    benchmark::DoNotOptimize(nodes.get());
  }
}
BENCHMARK(deepCopyNodes)->Arg(50)->Arg(400);

void writeJson(benchmark::State& state) {
  std::istringstream in(levelDocument(static_cast<int>(state.range(0))));
  const auto root = KPDictionary::initWithContentOfFile(&in);
  for (auto _ : state) benchmark::DoNotOptimize(kp_jsonFromDictionary(*root));
}
BENCHMARK(writeJson)->Arg(400);

}  // namespace

BENCHMARK_MAIN();
