// The level compiler end to end: the sample level is packed and compiled with the real tools,
// read back with the game's own property-list reader, and must hold exactly what its source
// says; broken sources must fail with a message that names the file and the problem.
#include "tool_run.h"

#include "loader/kappel_settings.h"
#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "loader/kp_reader.h"
#include "platform/runtime/console.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tooltest;

namespace {

const std::string sampleName = "Stillo_Lvl_W01_001";

std::filesystem::path sampleSource() { return fixture("levels/" + sampleName + ".svg"); }

// Builds the sample once for the suite and shares the document read from it, since packing and
// compiling run real programs. Tests only read it; the dictionaries and arrays they get belong to
// document_.
class CompiledSample : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new ScratchDir;
        ToolResult built = buildSample(dir_->path(), {sampleSource()});
        ASSERT_EQ(built.status, 0) << built.output;
        // Starts after the build, so readerLines_ holds only what is printed while the file is
        // read.
        platform::ConsoleCapture capture;
        // release() hands the document to the suite as a plain pointer, which TearDownTestSuite
        // deletes.
        document_ = kp_readDocumentFile((dir_->path() / "levels" / (sampleName + ".pkps")).string()).release();
        ASSERT_NE(document_, nullptr);
        readerLines_ = new std::vector<std::string>(capture.lines());
    }
    static void TearDownTestSuite() {
        delete document_;
        delete readerLines_;
        delete dir_;
    }

    // Node kinds and names, indented by depth, in document order.
    static std::vector<std::string> outline() {
        std::vector<std::string> lines;
        // Walks depth first, a parent before its children. The lambda calls itself through the
        // std::function, which it has to capture by reference for that.
        std::function<void(KPArray*, std::string)> walk = [&](KPArray* nodes, std::string indent) {
            // KPArray counts from 1, so the last index is count() itself; the same holds for the
            // indexes used in the tests below.
            for (int i = 1; nodes && i <= nodes->count(); ++i) {
                KPDictionary* node = nodes->dictAtIndex(i);
                lines.push_back(indent + node->stringForKey("NodeType") + " " + node->stringForKey("UniqueName"));
                if (node->objectForKey("Children")) walk(node->arrayForKey("Children"), indent + "  ");
            }
        };
        walk(document_->arrayForKey("NODES_INFO"), "");
        return lines;
    }

    // Returns the first node of that name in document order, or null if there is none; the walk
    // ends once found is set. The node remains the document's.
    static KPDictionary* node(const std::string& name) {
        KPDictionary* found = nullptr;
        std::function<void(KPArray*)> walk = [&](KPArray* nodes) {
            for (int i = 1; nodes && i <= nodes->count() && !found; ++i) {
                KPDictionary* candidate = nodes->dictAtIndex(i);
                if (candidate->stringForKey("UniqueName") == name) found = candidate;
                else if (candidate->objectForKey("Children")) walk(candidate->arrayForKey("Children"));
            }
        };
        walk(document_->arrayForKey("NODES_INFO"));
        return found;
    }

    static ScratchDir* dir_;
    static KPDictionary* document_;
    static std::vector<std::string>* readerLines_;
};

ScratchDir* CompiledSample::dir_ = nullptr;
KPDictionary* CompiledSample::document_ = nullptr;
std::vector<std::string>* CompiledSample::readerLines_ = nullptr;

TEST_F(CompiledSample, ReadsWithoutASingleReaderComplaint) {
    // front() is evaluated only if the check fails, so it is not called on an empty list.
    EXPECT_TRUE(readerLines_->empty()) << readerLines_->front();
    platform::ConsoleCapture capture;
    EXPECT_EQ(document_->stringForKey("CreatedWith"), "Kappel");
    EXPECT_EQ(document_->stringForKey("Author"), expectedDocumentAuthor);
    KPPoint gravity = document_->pointForKey("Gravity");
    // Stored with y pointing up, so a downward pull is negative.
    EXPECT_EQ(gravity.y, -10);
    EXPECT_EQ(document_->dictForKey("ScenePreference")->stringForKey("GameWorld"), "{{-32, -32}, {320, 320}}");
    EXPECT_EQ(document_->arrayForKey("PARALLAX_INFO")->count(), 0);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(CompiledSample, HoldsTheSourcesNodesInOrderUnderOneMainLayer) {
    std::vector<std::string> expected = {
        "KPLayer MAIN_LAYER",
        "  KPBatch CellBatch",
        "    KPSprite Cell",
        "  KPBatch Elements",
        "    KPSprite Blob",
        "    KPSprite Hero_Lid_8",
        "    KPSprite Spiral",
        "    KPSprite SpiralWhite",
        "    KPSprite Button",
        "  KPLayer Moving",
        "    KPSprite Door",
        "    KPSprite Wedge",
        "  KPBezier DoorPath",
    };
    // Comparing the whole outline catches a missing, extra or misplaced node as well as a wrong
    // order.
    EXPECT_EQ(outline(), expected);
    EXPECT_EQ(node("Elements")->stringForKey("SheetImage"), "SampleElements.png");
}

TEST_F(CompiledSample, SpritesKeepTheirTagsPlacesAndSheetEntries) {
    // The name is the node's own, while sprite is the entry it draws from the sheet. They differ
    // for Button, which shows Eye.
    struct Case {
        std::string name, sprite, position, scale;
        int tag;
        bool flipX;
        double angle;
    };
    const Case cases[] = {
        {"Blob", "Blob", "{60, 100}", "{1, 1}", 1, false, 0},
        {"Spiral", "Spiral", "{190, 190}", "{1, 1}", 3, false, 0},
        {"Button", "Eye", "{128, 202}", "{1, 1}", 12, false, 0},
        {"Door", "Door", "{160, 170}", "{1, 1}", 24, true, 0},
        {"Wedge", "Wedge", "{100, 150}", "{1, 1}", 0, false, 30},
    };
    // Set up before the lookups, so that a complaint printed by one of them fails the check at the
    // end.
    platform::ConsoleCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KPDictionary* sprite = node(c.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->stringForKey("RVSceneName"), "RV_Sample.prvs");
        EXPECT_EQ(sprite->stringForKey("RVSheetName"), "SampleElements");
        EXPECT_EQ(sprite->stringForKey("RVSpriteName"), c.sprite);
        KPDictionary* texture = sprite->dictForKey("TextureProperties");
        EXPECT_EQ(texture->stringForKey("Position"), c.position);
        EXPECT_EQ(texture->stringForKey("Scale"), c.scale);
        EXPECT_EQ(texture->intForKey("Tag"), c.tag);
        // Mirroring is kept apart from the scale: Door has FlipX with a scale of {1, 1}, not a
        // scale of -1.
        EXPECT_EQ(texture->boolForKey("FlipX"), c.flipX);
        EXPECT_NEAR(texture->floatForKey("Angle"), c.angle, 1e-9);
    }
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(CompiledSample, RecordsCarryExactlyTheGivenProperties) {
    platform::ConsoleCapture capture;
    KPDictionary* spiral = node("Spiral")->dictForKey("CustomClassInfo");
    EXPECT_EQ(spiral->stringForKey("ClassName"), "KPLevelParameter");
    KPDictionary* level = spiral->dictForKey("ClassRepresentation");
    // The whole key list is compared, so a property the source does not give may not appear with a
    // default either.
    EXPECT_EQ(level->allKeys(), (std::vector<std::string>{"KPParamNoOfStillos", "comicPanel"}));
    // A whole number is stored as a float too: the 3 must have the type FLOAT_TYPE, not just
    // convert to 3.
    EXPECT_EQ(level->objectForKey("KPParamNoOfStillos")->type(), FLOAT_TYPE);
    EXPECT_EQ(level->floatForKey("KPParamNoOfStillos"), 3);
    // Lists of names are nested: the property's array holds another array, and the names are
    // inside that one.
    EXPECT_EQ(level->arrayForKey("comicPanel")->arrayAtIndex(1)->objectAtIndex(1)->stringValue(), "Comic01");

    KPDictionary* button = node("Button")->dictForKey("CustomClassInfo")->dictForKey("ClassRepresentation");
    EXPECT_TRUE(button->boolForKey("forHero"));
    KPArray* starts = button->arrayForKey("pathStartSprites")->arrayAtIndex(1);
    ASSERT_EQ(starts->count(), 1);
    EXPECT_EQ(starts->objectAtIndex(1)->stringValue(), "Door");
    // objectForKey gives null for a missing key without a console line, which the last check
    // relies on. Blob has no class, so it must have no record at all.
    EXPECT_EQ(node("Blob")->objectForKey("CustomClassInfo"), nullptr);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(CompiledSample, BodiesComeFromTheSheetTheWallsOrNowhere) {
    platform::ConsoleCapture capture;
    // A body has three possible origins: HandledByRV leaves it to the sheet, RV_ComplexShapes
    // lists shapes of its own, and type 3 without HandledByRV means none, as for the lid.
    EXPECT_TRUE(node("Blob")->dictForKey("PhysicProperties")->boolForKey("HandledByRV"));
    KPDictionary* eye = node("Hero_Lid_8")->dictForKey("PhysicProperties");
    EXPECT_FALSE(eye->boolForKey("HandledByRV"));
    EXPECT_EQ(eye->intForKey("Type"), 3);

    // The cell's body is its two walls: the floor an unrotated box, the ramp a polygon, both
    // relative to the cell's centre (128, 128), polygons with y up.
    KPDictionary* cell = node("Cell")->dictForKey("PhysicProperties");
    EXPECT_EQ(cell->intForKey("Type"), 0);
    KPArray* walls = cell->arrayForKey("RV_ComplexShapes");
    ASSERT_EQ(walls->count(), 2);
    KPDictionary* floor = walls->dictAtIndex(1);
    EXPECT_EQ(floor->stringForKey("Name"), "Floor");
    EXPECT_EQ(floor->floatForKey("KPWidth"), 200);
    EXPECT_EQ(floor->floatForKey("KPHeight"), 20);
    // Measured from the cell's centre with y down: 128 + 90 puts the floor's centre at 218, and
    // its height of 20 spans 208 to 228.
    EXPECT_EQ(floor->stringForKey("KPShapePositionOffset"), "{0, 90}");
    KPDictionary* ramp = walls->dictAtIndex(2);
    EXPECT_EQ(ramp->floatForKey("Friction"), 0.8);
    // Turning y back gives the ramp's places in the source: {-48, -80} is 128 - 48 = 80 and 128 +
    // 80 = 208, on the top edge of the floor.
    KPArray* corners = ramp->arrayForKey("Fixture")->arrayAtIndex(1);
    ASSERT_EQ(corners->count(), 3);
    std::vector<std::string> texts;
    for (int i = 1; i <= 3; ++i) texts.push_back(corners->objectAtIndex(i)->stringValue());
    // Sorting makes the check independent of which corner comes first and of the winding. The
    // order is that of text, where "{-100" precedes "{-48".
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"{-100, -32}", "{-100, -80}", "{-48, -80}"}));
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(CompiledSample, PathsAnimationsAndJointsNameWhatTheSourceNames) {
    platform::ConsoleCapture capture;
    KPDictionary* path = node("Door")->dictForKey("PathProperties");
    EXPECT_EQ(path->stringForKey("PathName"), "DoorPath");
    EXPECT_EQ(path->floatForKey("PathSpeed"), 2);
    KPDictionary* bezier = node("DoorPath")->dictForKey("TextureProperties");
    EXPECT_TRUE(bezier->boolForKey("IsPath"));
    EXPECT_TRUE(bezier->boolForKey("IsSimpleLine"));
    EXPECT_EQ(bezier->arrayForKey("Curves")->dictAtIndex(1)->stringForKey("EndPoint"), "{160, 110}");
    // Type 3 again means no body. Beziers keep it under PhysicsProperties, sprites under
    // PhysicProperties; the two spellings are different keys.
    EXPECT_EQ(node("DoorPath")->dictForKey("PhysicsProperties")->intForKey("Type"), 3);

    // Animation values not given in the level come from the sheet document.
    KPDictionary* anim = node("Hero_Lid_8")->dictForKey("AnimationsProperties");
    EXPECT_EQ(anim->stringForKey("AnimName"), "Sample_Lid");
    EXPECT_TRUE(anim->boolForKey("AnimLoop"));
    EXPECT_EQ(anim->floatForKey("AnimSpeed"), 0.1);

    // Anchors are kept relative to each sprite and before its scale: the door is flipped on x.
    KPDictionary* joint = document_->arrayForKey("JOINTS_INFO")->dictAtIndex(1);
    EXPECT_EQ(joint->stringForKey("UniqueName"), "WedgeHinge");
    EXPECT_EQ(joint->intForKey("Type"), 1);
    EXPECT_EQ(joint->stringForKey("ObjectA"), "Wedge");
    EXPECT_EQ(joint->stringForKey("AnchorA"), "{0, 0}");
    // A point 10 to the left of the door's centre, divided by its x scale of -1, becomes +10. The
    // wedge's anchor is its own centre, so its turn of 30 degrees changes nothing.
    EXPECT_EQ(joint->stringForKey("AnchorB"), "{10, 0}");
    EXPECT_TRUE(capture.lines().empty());
}

TEST(LevelCompiler, BuildingTwiceGivesTheSameBytes) {
    // Two folders, so that a path, a time or an unstable order getting into the output would show
    // as a difference.
    ScratchDir first, second;
    ASSERT_EQ(buildSample(first.path(), {sampleSource()}).status, 0);
    ASSERT_EQ(buildSample(second.path(), {sampleSource()}).status, 0);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(first.path())) {
        if (!entry.is_regular_file()) continue;
        auto relative = std::filesystem::relative(entry.path(), first.path());
        EXPECT_EQ(readFile(entry.path()), readFile(second.path() / relative)) << relative;
        ++files;
    }
    EXPECT_EQ(files, 9);  // sheet: .prvs and three images; level: .pkps, cell .prvs and three images
}

// A world background: a parallax over the sprites that name it, the light, a drawn curve and
// boundary lines, and the two names the game looks up.
TEST(LevelCompiler, BackgroundsCarryTheirParallaxLightAndBoundaries) {
    ScratchDir dir;
    const auto source = fixture("levels/ParallaxWorld09.svg");
    ToolResult built = buildSample(dir.path(), {source});
    ASSERT_EQ(built.status, 0) << built.output;
    platform::ConsoleCapture capture;
    auto document = kp_readDocumentFile((dir / "levels/ParallaxWorld09.pkps").string());
    ASSERT_NE(document, nullptr);

    KPDictionary* parallax = document->arrayForKey("PARALLAX_INFO")->dictAtIndex(1);
    EXPECT_EQ(parallax->stringForKey("UniqueName"), "Parallax_1");
    EXPECT_TRUE(parallax->boolForKey("ContinuousScrolling"));
    EXPECT_EQ(parallax->intForKey("Direction"), 1);
    EXPECT_EQ(parallax->floatForKey("Speed"), 10);
    KPArray* members = parallax->arrayForKey("Sprites");
    ASSERT_EQ(members->count(), 1);
    EXPECT_EQ(members->dictAtIndex(1)->stringForKey("SpriteName"), "Cloud");
    EXPECT_EQ(members->dictAtIndex(1)->floatForKey("RatioX"), 0.5);
    EXPECT_EQ(members->dictAtIndex(1)->floatForKey("RatioY"), 0);

    KPArray* children = document->arrayForKey("NODES_INFO")->dictAtIndex(1)->arrayForKey("Children");
    ASSERT_EQ(children->count(), 4);  // the drawn background's batch, the cloud, the light, the curve
    // Children are fetched by position, so a node added to the source ahead of these shifts the
    // indexes.
    KPDictionary* light = children->dictAtIndex(3);
    EXPECT_EQ(light->stringForKey("UniqueName"), "Licht");
    EXPECT_EQ(light->dictForKey("TextureProperties")->stringForKey("Scale"), "{4, 4}");
    EXPECT_EQ(light->dictForKey("TextureProperties")->intForKey("Tag"), 35);

    KPDictionary* rim = children->dictAtIndex(4)->dictForKey("TextureProperties");
    // The curve has control points of its own, so it is no simple line, unlike the sample's
    // DoorPath.
    EXPECT_FALSE(rim->boolForKey("IsSimpleLine"));
    EXPECT_TRUE(rim->boolForKey("IsDrawable"));
    EXPECT_EQ(rim->floatForKey("LineWidth"), 2);
    // Colour parts are stored as fractions of 255, the four values packed as two pairs: 128 / 255
    // gives 0.50196.
    EXPECT_EQ(rim->stringForKey("LineColor"), "{{1, 0.5019607843137255}, {0, 1}}");
    KPDictionary* curve = rim->arrayForKey("Curves")->dictAtIndex(1);
    EXPECT_EQ(curve->stringForKey("StartControlPoint"), "{100, 380}");
    EXPECT_EQ(curve->stringForKey("EndPoint"), "{320, 400}");

    EXPECT_EQ(document->dictForKey("WBInfo")->stringForKey("WBRect"), "{{0, 0}, {320, 480}}");
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();

    struct Case {
        std::string replace, with, message;
    };
    // Each fault is one replacement in the good source, and the tool's output must contain the
    // message word for word.
    const Case broken[] = {
        {"id=\"Licht\"", "id=\"Light\"", "the required name \"Licht\" is missing"},
        {"data-parallax=\"Parallax_1\"", "data-parallax=\"Parallax_2\"", "belongs to the parallax \"Parallax_2\", which does not exist"},
        {"data-direction=\"1\"", "data-direction=\"5\"", "data-direction must be 0 (right), 1 (left), 2 (down) or 3 (up)"},
    };
    const std::string good = readFile(source);
    for (const Case& c : broken) {
        SCOPED_TRACE(c.message);
        std::string text = good;
        // Should the source no longer contain the text, find gives npos and replace throws, so a
        // stale case cannot pass.
        text.replace(text.find(c.replace), c.replace.size(), c.with);
        writeFile(dir / "sources/ParallaxWorld09.svg", text);
        // Uses the images packed by buildSample above, so that build has to come first. The output
        // goes to a folder of its own and leaves the good level alone.
        ToolResult result = runTool("level_compiler", {(dir / "sources/ParallaxWorld09.svg").string(), (dir / "broken").string(), (dir / "images").string()});
        EXPECT_NE(result.status, 0);
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

TEST(LevelCompiler, BrokenSourcesFailWithTheFileAndTheProblem) {
    struct Case {
        const char* fault;
        std::string replace, with, message;
    };
    // Only the first occurrence is replaced, so a pattern must be specific enough to hit the right
    // element. Without data-kind, Moving is no layer and its sprites count as direct children of
    // MAIN_LAYER. The floor's corners lie 100 across and 100 down, about 141 from the centre and
    // within 150; at a width of 260 one is at least 130 across and so at least 164 away. The short
    // eye animation swaps the 99 frames of Sample_Lid for the 2 of Sample_Press, where 98 are
    // required.
    const Case cases[] = {
        {"missing required name", "id=\"Spiral\"", "id=\"Exit\"", "the required name \"Spiral\" is missing"},
        {"dangling action", "data-param-pathStartSprites=\"Door\"", "data-param-pathStartSprites=\"Gate\"",
         "pathStartSprites names \"Gate\", which is not a sprite of this document"},
        {"dangling path", "data-path=\"DoorPath\"", "data-path=\"Rail\"", "\"Rail\", which is not a bezier of this document"},
        {"dangling joint", "data-b=\"Door\"", "data-b=\"Ghost\"", "joins \"Ghost\", which is not a sprite of this document"},
        {"bodies directly in the main layer", "data-kind=\"layer\" id=\"Moving\"", "id=\"Moving\"",
         "the sprite \"Door\" has a body and sits directly in MAIN_LAYER"},
        {"unknown sprite", "SampleElements/Wedge\"", "SampleElements/Wedgie\"", "has no sprite Wedgie"},
        {"unknown document", "RV_Sample/SampleElements/Door", "RV_Missing/SampleElements/Door", "RV_Missing.prvs does not exist"},
        {"tagged element without its class", "data-class=\"KPTrapButton\" data-param-forHero=\"true\" data-param-pathStartSprites=\"Door\"", "",
         "the sprite \"Button\" is tagged TRAP_BUTTON and needs data-class=\"KPTrapButton\""},
        {"unknown tag", "data-tag=\"HERO\"", "data-tag=\"HEROO\"", "data-tag \"HEROO\" is not a tag name or number"},
        {"unknown property", "data-param-forHero=", "data-param-forHeroes=", "KPTrapButton has no property forHeroes"},
        {"eye without its body", "id=\"Blob\"", "id=\"Blobby\"", "the eye \"Hero_Lid_8\" needs its body \"Blob\""},
        {"wall outside the cell", "width=\"200\" height=\"20\"", "width=\"260\" height=\"20\"", "outside the circle of radius 150"},
        {"duplicate name", "id=\"Wedge\"", "id=\"Door\"", "the name \"Door\" is used twice"},
        {"eye animation too short", "data-anim=\"Sample_Lid\"", "data-anim=\"Sample_Press\"",
         "the sprite \"Hero_Lid_8\" needs an animation (data-anim) of at least 98 frames"},
        {"trap button without its frames", " data-anim=\"Sample_Press\" transform=\"translate(128 202)\"", " transform=\"translate(128 202)\"",
         "the sprite \"Button\" needs an animation (data-anim) of at least 2 frames"},
    };
    const std::string good = readFile(sampleSource());
    ScratchDir sheets;  // packed once; a failing compile writes nothing into it
    // An empty list of levels packs only the sheets, which all cases then share.
    ASSERT_EQ(buildSample(sheets.path(), {}).status, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        size_t at = good.find(c.replace);
        // Stops before the replacement if the source has changed and the pattern is gone; the
        // trace names the case.
        ASSERT_NE(at, std::string::npos);
        std::string broken = good;
        broken.replace(at, c.replace.size(), c.with);
        // A fresh folder per case, so the check that no .pkps exists cannot meet the output of an
        // earlier one.
        ScratchDir dir;
        // The file keeps the sample's name, because a compiled level takes the name of its source
        // and the last check looks for that one.
        const auto source = dir / ("sources/" + sampleName + ".svg");
        writeFile(source, broken);
        ToolResult result = runTool("level_compiler", {source.string(), (dir / "levels").string(), (sheets / "images").string()});
        EXPECT_NE(result.status, 0);
        EXPECT_NE(result.output.find(source.string() + ": "), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        // A failed compile must leave no level behind that a later step could take for a good one.
        EXPECT_FALSE(std::filesystem::exists(dir / ("levels/" + sampleName + ".pkps")));
    }
}

}  // namespace
