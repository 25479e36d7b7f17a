// kptool inspect and render on a small document, through the real executable.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "loader_scene.h"

namespace {

// The status stays -1 if the command could not be started. Otherwise it is the raw value from
// pclose, which is 0 only for a clean exit, so tests compare it with 0 and nothing else.
struct ToolRun {
  int status = -1;
  std::string out, err;
};

const std::filesystem::path kFixtures = std::filesystem::path(STILLO_TEST_DIR) / "loader" / "fixtures";

// Runs the tool through the shell and waits for it. A pipe from popen carries standard output
// only, so errors are sent to a temporary file and read back.
ToolRun kptool(const std::string& arguments, const std::filesystem::path& resources = kFixtures) {
  const auto errFile = std::filesystem::path(testing::TempDir()) / "kptool_stderr.txt";
  const std::string command = std::string(STILLO_BIN_DIR) + "/kptool --resources " + resources.string() + " " +
                              arguments + " 2>" + errFile.string();
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  // Output is appended by the byte count read, and is drained to its end before pclose so that the
  // tool cannot block on a full pipe.
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  run.status = pclose(pipe);
  // Read only after pclose has waited for the command, when the error text is complete.
  std::ifstream in(errFile);
  run.err.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

// One small level with something for each part of the inspect output: a path with a follower, a
// two-fixture body, a class record, an animation, a joint, a parallax and boundary walls. The
// inspect test depends on these names, numbers and their order.
std::string sampleDocument() {
  const PV record = D({{"ClassName", S("KPLaserParameter")},
                       {"ClassRepresentation", D({{"beamTime", R(300)}, {"delayTime", R(100)}})}});
  return levelDocument(
      {straightPath("Track", {{0, 0}, {100, 0}}),
       sprite("Blob", 1, 60, 60,
              {{"PhysicProperties", boxBody(2, {{"Body", 4}})},
               {"PathProperties", with(pathProperties("Track", true), {{"PathMoveDelta", B(true)}})}}),
       sprite("Laser", 11, 200, 100,
              {{"PhysicProperties", boxBody(0, {{"Beam", 1}, {"Coil", 2}})},
               {"CustomClassInfo", record},
               {"AnimationsProperties", D({{"AnimName", S("Spin")}, {"AnimLoop", B(true)}, {"AnimSpeed", R(0.05)},
                                            {"AnimAtStart", B(true)}})}})},
      {D({{"UniqueName", S("Weld")}, {"Tag", I(2)}, {"Type", I(6)}, {"ObjectA", S("Blob")}, {"ObjectB", S("Laser")}})},
      {D({{"UniqueName", S("Parallax_1")}, {"ContinuousScrolling", B(true)}, {"Direction", I(1)}, {"Speed", R(5)},
          {"Sprites", A({D({{"SpriteName", S("Laser")}, {"RatioX", R(1)}, {"RatioY", R(0)}})})}})},
      {{"Gravity", P(0, -10)}, {"WBInfo", D({{"WBRect", Rect(0, 0, 320, 480)}, {"TagTop", I(40)}})}});
}

class Kptool : public testing::Test {
 protected:
  void SetUp() override {
    document_ = std::filesystem::path(testing::TempDir()) / "kptool_sample.pkps";
    // The temporary stream closes at the end of this statement, so the document is fully written
    // before a test starts the tool.
    std::ofstream(document_) << sampleDocument();
  }
  std::filesystem::path document_;
};

TEST_F(Kptool, InspectPrintsTheBuiltTree) {
  // The frames are needed for the parallax to move the laser from its starting x of 200.
  const ToolRun run = kptool("inspect " + document_.string() + " --frames 30");
  ASSERT_EQ(run.status, 0);
  const auto json = nlohmann::json::parse(run.out);
  // The document's gravity of (0, -10) comes out with y turned round, since y grows down the
  // screen here.
  EXPECT_EQ(json["gravity"], nlohmann::json::array({0, 10}));
  const auto& tree = json["tree"];
  EXPECT_EQ(tree["uniqueName"], "MAIN_LAYER");
  EXPECT_EQ(tree["nodeType"], "KPLayer");
  const auto& children = tree["children"];
  // One path, two sprites and four lines make 7, in that order, so the top line is at index 3.
  ASSERT_EQ(children.size(), 7u);  // the background rectangle is no node; four boundary lines are
  EXPECT_EQ(children[3]["nodeType"], "PHYSIC_BOUNDARY_LINE");
  EXPECT_EQ(children[3]["uniqueName"], "KP_PHYSIC_BOUNDARIES_TOP");
  EXPECT_EQ(children[3]["tag"], 40);
  EXPECT_EQ(children[3]["body"]["type"], "static");
  EXPECT_EQ(children[0]["nodeType"], "KPBezier");
  // A straight path with a single curve has just its start and its end.
  EXPECT_EQ(children[0]["pathPoints"], 2);
  const auto& blob = children[1];
  EXPECT_EQ(blob["tag"], 1);
  EXPECT_EQ(blob["body"]["type"], "dynamic");
  // The element range counts from 1 and includes both ends; a fixture with one box has first equal
  // to last.
  EXPECT_EQ(blob["body"]["fixtures"][0], (nlohmann::json{{"name", "Body"}, {"id", 4}, {"first", 1}, {"last", 1}}));
  EXPECT_EQ(blob["path"]["name"], "Track");
  EXPECT_EQ(blob["path"]["paused"], false);
  const auto& laser = children[2];
  EXPECT_EQ(laser["className"], "KPLaserParameter");
  EXPECT_EQ(laser["record"]["beamTime"], 300);
  // Beam takes element 1, so Coil, the second fixture, starts at 2.
  EXPECT_EQ(laser["body"]["fixtures"][1]["first"], 2);
  EXPECT_EQ(laser["animation"]["name"], "Spin");
  EXPECT_EQ(laser["animation"]["paused"], false);
  EXPECT_LT(laser["x"].template get<double>(), 200);  // the parallax moved it
  // Type 6 in the document is printed as a word, and the ends as the sprites' unique names.
  EXPECT_EQ(json["joints"][0]["type"], "weld");
  EXPECT_EQ(json["joints"][0]["spriteA"], "Blob");
  EXPECT_EQ(json["joints"][0]["hasPhysicsJoint"], true);
  EXPECT_EQ(json["parallaxes"][0]["sprites"], nlohmann::json::array({"Laser"}));
}

TEST_F(Kptool, RenderWritesAPicture) {
  const auto picture = std::filesystem::path(testing::TempDir()) / "kptool_sample.png";
  // Removes a picture left by an earlier run, which would otherwise satisfy the size check below.
  std::filesystem::remove(picture);
  EXPECT_EQ(kptool("render " + document_.string() + " " + picture.string()).status, 0);
  EXPECT_GT(std::filesystem::file_size(picture), 0u);
}

TEST_F(Kptool, RenderAtPlacesTheMainLayer) {
  const auto dir = std::filesystem::path(testing::TempDir());
  // Reads the raw bytes, so two pictures count as equal only if their files are identical.
  const auto read = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ASSERT_EQ(kptool("render " + document_.string() + " " + (dir / "plain.png").string()).status, 0);
  ASSERT_EQ(kptool("render " + document_.string() + " " + (dir / "at.png").string() + " --at 0 0").status, 0);
  // The moved picture shows that --at has an effect; the equality above would hold even if the
  // option were ignored.
  ASSERT_EQ(kptool("render " + document_.string() + " " + (dir / "moved.png").string() + " --at 90 -40").status, 0);
  EXPECT_EQ(read(dir / "plain.png"), read(dir / "at.png"));  // the loader leaves the layer at the origin
  EXPECT_NE(read(dir / "plain.png"), read(dir / "moved.png"));
}

TEST_F(Kptool, ARelativeResourceFolderStillFindsTheSheetImages) {
  // The path is relative to this process's working directory, which the started tool inherits, so
  // both resolve it to the same folder.
  const auto relative = std::filesystem::relative(kFixtures, std::filesystem::current_path());
  const ToolRun run = kptool("inspect " + document_.string(), relative);
  EXPECT_EQ(run.status, 0);
  // The exit status is 0 as well, so a sheet image that failed to load has to be looked for in the
  // error text.
  EXPECT_EQ(run.err.find("could not be loaded"), std::string::npos) << run.err;
}

// In turn: no document, a frame count that is no number, no output picture, --at with one
// coordinate, --at with a value that is not finite, and a document that does not exist.
TEST_F(Kptool, BadArgumentsAndDocuments) {
  EXPECT_NE(kptool("inspect").status, 0);
  EXPECT_NE(kptool("inspect " + document_.string() + " --frames many").status, 0);
  EXPECT_NE(kptool("render " + document_.string()).status, 0);
  EXPECT_NE(kptool("render " + document_.string() + " out.png --at 1").status, 0);
  // Standard number parsing accepts "nan", so the tool has to refuse it separately.
  EXPECT_NE(kptool("render " + document_.string() + " out.png --at 1 nan").status, 0);
  EXPECT_NE(kptool("inspect nowhere.pkps").status, 0);
}

}  // namespace
