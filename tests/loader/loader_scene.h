// A headless engine wired into the shared loader settings, and small level documents written
// on the fly, for the loader and node tests. Frames run on the virtual clock (1000/60 ms each).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "loader/kappel_loader.h"
#include "loader/kappel_settings.h"
#include "loader/kp_engine_scope.h"
#include "loader/kp_settings.h"
#include "loader/nodes/rv_document_loader.h"
#include "platform/runtime/console.h"
#include "platform/display/display.h"
#include "platform/host/engine.h"
#include "platform/files/files.h"
#include "platform/display/group.h"
#include "platform/physics/physics.h"
#include "platform/runtime/runtime.h"

// One property-list value written as document lines.
struct PV {
  // Complete lines, each ending in a newline, so values can be joined without separators.
  std::string xml;
};

// The text goes in as it is, without escaping, so it must not contain characters that mean
// something in XML, such as & or <.
inline PV S(const std::string& text) { return {"<string>" + text + "</string>\n"}; }
inline PV R(double value) {
  std::ostringstream out;
  // Seventeen significant digits are enough for a double to survive the trip through text, so
  // R(0.05) is read back as the same number the test wrote.
  out.precision(17);
  out << value;
  return {"<real>" + out.str() + "</real>\n"};
}
inline PV I(int value) { return {"<integer>" + std::to_string(value) + "</integer>\n"}; }
inline PV B(bool value) { return {value ? "<true/>\n" : "<false/>\n"}; }
// A point is stored as a string value, so P(10, 1) becomes "{10, 1}". The stream keeps its default
// six significant digits; a longer coordinate would be rounded.
inline PV P(double x, double y) {
  std::ostringstream out;
  out << "{" << x << ", " << y << "}";
  return S(out.str());
}
// Besides rectangles this writes four-part values such as colours: Rect(0.5, 0.25, 1, 0) becomes
// "{{0.5, 0.25}, {1, 0}}".
inline PV Rect(double x, double y, double w, double h) {
  std::ostringstream out;
  out << "{{" << x << ", " << y << "}, {" << w << ", " << h << "}}";
  return S(out.str());
}
// Entries are written in the order given and repeated keys are not merged. The builders below rely
// on this to override defaults.
inline PV D(std::initializer_list<std::pair<std::string, PV>> entries) {
  std::string xml = "<dict>\n";
  for (const auto& [key, value] : entries) xml += "<key>" + key + "</key>\n" + value.xml;
  return {xml + "</dict>\n"};
}
inline PV A(std::vector<PV> elements) {
  std::string xml = "<array>\n";
  for (const PV& element : elements) xml += element.xml;
  return {xml + "</array>\n"};
}
// A dictionary with extra entries appended.
inline PV with(PV dict, std::initializer_list<std::pair<std::string, PV>> entries) {
  // The additions are collected first and inserted in one go, which keeps their own order and puts
  // them behind the entries already there.
  std::string tail;
  for (const auto& [key, value] : entries) tail += "<key>" + key + "</key>\n" + value.xml;
  // Steps back over the eight characters of the closing tag and its newline. The value must
  // therefore come straight from D() or with(); a string or an array would be split in the wrong
  // place.
  dict.xml.insert(dict.xml.size() - std::string("</dict>\n").size(), tail);
  return dict;
}

// A sprite of the test sheet ("Box" 32 x 32 or "Ball") with the given texture and other keys.
inline PV sprite(const std::string& name, int tag, double x, double y,
                 std::initializer_list<std::pair<std::string, PV>> more = {},
                 std::initializer_list<std::pair<std::string, PV>> texture = {}) {
  // Defaults come first and `texture` follows, so passing {"Scale", P(10, 1)} leaves two Scale
  // keys, of which the later one counts.
  PV textureProperties = with(D({{"Scale", P(1, 1)}, {"Position", P(x, y)}, {"Tag", I(tag)}, {"ZOrder", I(0)},
                                 {"Opacity", R(1)}, {"IsDrawable", B(true)}, {"Angle", R(0)},
                                 {"Color", Rect(1, 1, 1, 0)}}),
                              texture);
  // `more` overrides in the same way and also adds the optional blocks, such as PathProperties or
  // PhysicProperties.
  return with(D({{"NodeType", S("KPSprite")}, {"UniqueName", S(name)}, {"RVSceneName", S("RV_Test.prvs")},
                 {"RVSheetName", S("TestSheet")}, {"RVSpriteName", S("Box")}, {"SheetImage", S("TestSheet.png")},
                 {"TextureProperties", textureProperties}}),
              more);
}

// A body description of one box fixture per entry (name, tag), each 32 x 32.
inline PV boxBody(int type, std::vector<std::pair<std::string, int>> fixtures, bool sensor = false) {
  // Shapes keep the order of `fixtures`. An empty list still gives a valid body description, with
  // an empty shape array.
  std::vector<PV> shapes;
  for (const auto& [name, tag] : fixtures)
    shapes.push_back(D({{"Name", S(name)}, {"Tag", I(tag)}, {"Category", I(1)}, {"Mask", I(65535)}, {"Group", I(0)},
                        {"Density", R(1)}, {"Friction", R(0.5)}, {"Restitution", R(0)}, {"IsSensor", B(sensor)},
                        {"IsCircle", B(false)}, {"KPWidth", R(32)}, {"KPHeight", R(32)},
                        {"KPShapePositionOffset", P(0, 0)}}));
  return D({{"Type", I(type)}, {"RV_ComplexShapes", A(shapes)}, {"GravityScale", R(1)}, {"CanSleep", B(false)}});
}

inline PV layer(const std::string& name, std::vector<PV> children) {
  return D({{"NodeType", S("KPLayer")}, {"UniqueName", S(name)}, {"ZOrder", I(0)}, {"Children", A(std::move(children))}});
}

inline PV batch(const std::string& name, std::vector<PV> children) {
  return D({{"NodeType", S("KPBatch")}, {"UniqueName", S(name)}, {"SheetImage", S("TestSheet.png")},
            {"ZOrder", I(0)}, {"Children", A(std::move(children))}});
}

// A document around the main layer's children; `root` adds or replaces root keys.
inline std::string levelDocument(std::vector<PV> mainChildren, std::vector<PV> joints = {},
                                 std::vector<PV> parallaxes = {},
                                 std::initializer_list<std::pair<std::string, PV>> root = {}) {
  // The frame and the world are both 320 x 480, and the screen arithmetic in the parallax tests
  // depends on that size. An override replaces a whole value: with NODES_INFO in `root`, the layer
  // built from `mainChildren` no longer counts.
  PV document = D({{"Author", S(std::string(expectedDocumentAuthor))}, {"CreatedWith", S("Kappel")},
                   {"ScenePreference", D({{"SafeFrame", P(320, 480)}, {"GameWorld", Rect(0, 0, 320, 480)},
                                          {"BackgroundColor", Rect(0.5, 0.25, 1, 0)}})},
                   {"NODES_INFO", A({layer("MAIN_LAYER", std::move(mainChildren))})},
                   {"JOINTS_INFO", A(std::move(joints))},
                   {"PARALLAX_INFO", A(std::move(parallaxes))}});
  // A key given twice keeps its last value, so extra root keys override the defaults.
  document = with(document, root);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + document.xml + "</plist>\n";
}

// A bezier of straight segments through the points, used as a path; invisible, without body.
inline PV straightPath(const std::string& name, std::vector<std::pair<double, double>> points) {
  std::vector<PV> curves;
  // Starting at the second point pairs each point with the one before it: three points give two
  // curves, and one point or none gives an empty curve list.
  for (std::size_t i = 1; i < points.size(); ++i) {
    const auto [x1, y1] = points[i - 1];
    const auto [x2, y2] = points[i];
    // With each control point lying on its own end point, the cubic curve degenerates into the
    // straight segment between the two.
    curves.push_back(D({{"StartPoint", P(x1, y1)}, {"StartControlPoint", P(x1, y1)},
                        {"EndControlPoint", P(x2, y2)}, {"EndPoint", P(x2, y2)}}));
  }
  return D({{"NodeType", S("KPBezier")},
            {"TextureProperties", D({{"UniqueName", S(name)}, {"Tag", I(0)}, {"IsSimpleLine", B(true)},
                                     {"IsPath", B(true)}, {"IsDrawable", B(false)}, {"Curves", A(curves)}})},
            {"PhysicsProperties", D({{"Type", I(3)}})}});
}

// Path settings of a sprite: the named path, one second for the whole path, cyclic and reversing.
inline PV pathProperties(const std::string& path, bool atLaunch) {
  // `path` has to equal the name given to straightPath() in the same document. `atLaunch` decides
  // whether the sprite is moving right after instantiation or waits, paused.
  return D({{"PathName", S(path)}, {"PathSpeed", R(1)}, {"PathStartPoint", I(0)}, {"PathIsCyclic", B(true)},
            {"PathOtherEnd", B(false)}, {"PathOrientation", I(0)}, {"PathFlipX", B(false)},
            {"PathFlipY", B(false)}, {"PathMoveDelta", B(false)}, {"PathStartAtLaunch", B(atLaunch)}});
}

// Owns a complete engine (console, runtime, physics world, stage) and connects it to the
// process-wide settings and document cache. Both constructor and destructor reset those
// singletons, so two scenes must not be alive at once. A test creates the scene before any loader
// of its own, so that such a loader is destroyed while the engine still exists.
class LoaderScene {
 public:
  // The counter gives each scene in the process its own folder: loader_suite_0, loader_suite_1 and
  // so on.
  LoaderScene()
      : folder_(std::filesystem::path(testing::TempDir()) / ("loader_suite_" + std::to_string(sceneCount()++))),
        files_(std::filesystem::path(STILLO_TEST_DIR) / "loader" / "fixtures", folder_ / "documents") {
    // The counter starts at zero again in each process, so an aborted earlier run may have left a
    // folder of the same name with old documents in it.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "levels");
    engine_.runtime = &runtime;
    engine_.files = &files_;
    engine_.stage = &stage;
    engine_.physics = &world;
    world.setPoseSink([](platform::ObjectHandle object, const platform::BodyPose& pose) {
      // The handle may belong to an object that has already been removed. It then resolves to null
      // and the pose is dropped.
      if (platform::DisplayObject* o = platform::resolve(object))
        o->setPoseFromBody(pose.position.x, pose.position.y, pose.rotation);
    });
    runtime.physicsStep.add([this](const platform::FrameEvent&) {
      world.step();
      return false;
    });
    KPSettings& settings = KPSettings::sharedInstance();
    // The settings outlive the scene. One test drops appSettings on purpose, so they are filled in
    // again here and not assumed to be present.
    settings.allKPMainLayers.clear();
    settings.appSettings = gameKappelSettings();
    // Opened only after the four engine pointers above are set, because the scope is built from
    // engine_.
    loaderEngine_.emplace(engine_);
    RVDocumentLoader::sharedInstance().clearInfo();
  }
  ~LoaderScene() {
    // Loaders go first, while the stage, the physics world and the engine scope they were built on
    // still exist. Closing the scope before this would leave their cleanup without an engine.
    loaders.clear();
    stage.removeAll();
    KPSettings::sharedInstance().allKPMainLayers.clear();
    loaderEngine_.reset();
    RVDocumentLoader::sharedInstance().clearInfo();
    // With an error code the removal reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Writes the document into the levels folder of a storage folder and loads it from there.
  KappelLoader& load(const std::string& name, const std::string& document, bool instantiate = true) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the file.
    std::ofstream(folder_ / "levels" / name, std::ios::binary) << document;
    // The console keeps lines from earlier loads. Remembering the count limits the check below to
    // messages of this load.
    const std::size_t linesBefore = console.lines().size();
    // The vector holds pointers, so references returned by earlier calls stay valid when it grows.
    loaders.push_back(KappelLoader::initWithContentOfFile(name, folder_));
    // A document or test sheet the search cannot find leaves a test nothing to look at but crashes.
    for (std::size_t i = linesBefore; i < console.lines().size(); ++i)
      if (console.lines()[i] == "KAPPEL ERROR: Level file not found.")
        throw std::runtime_error("the loader does not find " + name + " in " + (folder_ / "levels").string());
    const KPSettings& settings = KPSettings::sharedInstance();
    if (!settings.findResource(settings.imageFileWithFolder("RV_Test.prvs")))
      throw std::runtime_error("the loader does not find the test sheet RV_Test.prvs beside " + name);
    // Without this step the document has been read but no nodes exist yet, the state some tests
    // want to look at.
    if (instantiate) loaders.back()->instantiateSprites();
    return *loaders.back();
  }

  // Runs synchronously without waiting for real time; 60 frames are one second of virtual time.
  void runFrames(int count) {
    for (int i = 0; i < count; ++i) runtime.stepLogic();
  }
  double nowMs() const { return runtime.now(); }
  const std::filesystem::path& folder() const { return folder_; }

  platform::ConsoleCapture console;
  platform::Runtime runtime;
  platform::PhysicsWorld world;
  platform::Group stage;
  std::vector<std::unique_ptr<KappelLoader>> loaders;

 private:
  // A static inside the function is shared by all scenes of the process, and returning a reference
  // lets the constructor increment it.
  static int& sceneCount() {
    static int count = 0;
    return count;
  }
  // Must stay declared before files_: members are initialised in declaration order, and files_
  // derives its documents path from this one.
  std::filesystem::path folder_;
  platform::Files files_;
  platform::Engine engine_;
  // Optional so that it can be opened late in the constructor and closed at a chosen point in the
  // destructor.
  std::optional<KPEngineScope> loaderEngine_;
};
