// The sheet packer end to end: the sample sheet is packed with the real tool and its document
// read back with the game's property-list reader.
#include "tool_run.h"

#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "loader/kp_helpers.h"
#include "loader/kp_reader.h"
#include "platform/runtime/console.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tooltest;

namespace {

class PackedSample : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new ScratchDir;
        ToolResult packed = runTool("sheet_packer", {fixture("sheets/RV_Sample").string(), (dir_->path() / "images").string()});
        ASSERT_EQ(packed.status, 0) << packed.output;
        document_ = kp_readDocumentFile((dir_->path() / "images/RV_Sample.prvs").string()).release();
        ASSERT_NE(document_, nullptr);
    }
    static void TearDownTestSuite() {
        delete document_;
        delete dir_;
    }

    static KPDictionary* sprites() { return document_->arrayForKey("SHEETS_INFO")->dictAtIndex(1)->dictForKey("Sheet_Sprites_Info"); }
    static KPDictionary* body(const std::string& sprite) { return sprites()->dictForKey(sprite)->dictForKey("PhysicProperties"); }

    static ScratchDir* dir_;
    static KPDictionary* document_;
};

ScratchDir* PackedSample::dir_ = nullptr;
KPDictionary* PackedSample::document_ = nullptr;

double polygonArea(const std::vector<KPPoint>& p) {
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::abs(twice) / 2;
}

bool isConvex(const std::vector<KPPoint>& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const KPPoint &a = p[i], &b = p[(i + 1) % p.size()], &c = p[(i + 2) % p.size()];
        double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::abs(cross) < 1e-9) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

TEST_F(PackedSample, EverySpriteHasItsOwnPlaceInsideBothSheetImages) {
    platform::ConsoleCapture capture;
    KPDictionary* sheet = document_->arrayForKey("SHEETS_INFO")->dictAtIndex(1);
    EXPECT_EQ(sheet->stringForKey("SheetName"), "SampleElements");
    EXPECT_EQ(sheet->stringForKey("SheetImage"), "SampleElements.png");
    auto [width, height] = pngSize(dir_->path() / "images/SampleElements.png");
    EXPECT_EQ(pngSize(dir_->path() / "images/SampleElements@2x.png"), std::make_pair(2 * width, 2 * height));
    EXPECT_EQ(pngSize(dir_->path() / "images/SampleElements@3x.png"), std::make_pair(3 * width, 3 * height));

    // Each SVG is one sprite of its drawn size; the template gives one sprite per frame.
    std::map<std::string, std::pair<double, double>> expected = {
        {"Blob", {24, 24}}, {"Door", {8, 40}}, {"Eye", {12, 12}}, {"Spiral", {32, 32}}, {"Wedge", {30, 20}},
    };
    for (int frame = 1; frame <= 98; ++frame) expected[(frame < 10 ? "Lid_0" : "Lid_") + std::to_string(frame)] = {12, 12};
    EXPECT_EQ(sprites()->allKeys().size(), expected.size());
    std::vector<KPRect> frames;
    for (const auto& [name, size] : expected) {
        SCOPED_TRACE(name);
        KPDictionary* entry = sprites()->dictForKey(name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->stringForKey("RVSpriteName"), name);
        EXPECT_EQ(entry->stringForKey("RVSheetName"), "SampleElements");
        KPDictionary* texture = entry->dictForKey("TextureProperties");
        EXPECT_EQ(texture->stringForKey("Name"), name);
        KPRect frame = texture->rectForKey("Frame");
        EXPECT_EQ(frame.size.width, size.first);
        EXPECT_EQ(frame.size.height, size.second);
        EXPECT_GE(frame.origin.x, 0);
        EXPECT_GE(frame.origin.y, 0);
        EXPECT_LE(frame.origin.x + frame.size.width, width);
        EXPECT_LE(frame.origin.y + frame.size.height, height);
        for (const KPRect& other : frames) {
            bool apart = frame.origin.x >= other.origin.x + other.size.width || other.origin.x >= frame.origin.x + frame.size.width ||
                         frame.origin.y >= other.origin.y + other.size.height || other.origin.y >= frame.origin.y + frame.size.height;
            EXPECT_TRUE(apart);
        }
        frames.push_back(frame);
    }
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(PackedSample, AnimationsListTheirFramesDelaysAndNotifications) {
    platform::ConsoleCapture capture;
    KPArray* animations = document_->arrayForKey("RV_ANIMATIONS_LIST");
    ASSERT_EQ(animations->count(), 2);
    KPDictionary* lid = animations->dictAtIndex(1);
    EXPECT_EQ(lid->stringForKey("UniqueName"), "Sample_Lid");
    EXPECT_EQ(lid->stringForKey("SheetName"), "SampleElements");
    EXPECT_EQ(lid->floatForKey("DelayPerUnit"), 0.1);
    EXPECT_TRUE(lid->boolForKey("Loop"));
    EXPECT_EQ(lid->intForKey("Repetitions"), 1);
    EXPECT_FALSE(lid->boolForKey("StartAtLaunch"));
    EXPECT_FALSE(animations->dictAtIndex(2)->boolForKey("Loop"));

    struct Frame {
        int position;
        std::string sprite;
        double delay;
        bool notifies;
    };
    const Frame expected[] = {{1, "Eye", 10, false}, {2, "Lid_01", 1, false}, {11, "Lid_10", 1, false}, {98, "Lid_97", 1, false}, {99, "Lid_98", 1, true}};
    KPArray* frames = lid->arrayForKey("Frames");
    ASSERT_EQ(frames->count(), 99);
    for (const Frame& f : expected) {
        SCOPED_TRACE(f.position);
        KPDictionary* frame = frames->dictAtIndex(f.position);
        EXPECT_EQ(frame->stringForKey("spriteframe"), f.sprite);
        EXPECT_EQ(frame->floatForKey("delayPerUnit"), f.delay);
        auto notes = frame->dictForKey("notifications")->tableWithKeysAndObjects();
        EXPECT_EQ(notes.size(), f.notifies ? 1u : 0u);
        if (f.notifies) {
            EXPECT_EQ(notes["heroLoop"], KPPlainValue(true));
        }
        // The frame rectangle is the sprite's, so the animation shows what the sheet holds.
        EXPECT_EQ(frame->stringForKey("Frame"), sprites()->dictForKey(f.sprite)->dictForKey("TextureProperties")->stringForKey("Frame"));
    }
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(PackedSample, MarkedShapesBecomeTheSpritesOwnBody) {
    platform::ConsoleCapture capture;
    EXPECT_EQ(body("Eye")->intForKey("Type"), 3);
    EXPECT_EQ(body("Blob")->intForKey("Type"), 2);
    EXPECT_EQ(body("Door")->intForKey("Type"), 1);

    KPDictionary* blob = body("Blob")->arrayForKey("RV_ComplexShapes")->dictAtIndex(1);
    EXPECT_EQ(blob->stringForKey("Name"), "Body");
    EXPECT_TRUE(blob->boolForKey("IsCircle"));
    EXPECT_EQ(blob->floatForKey("KPWidth"), 22);
    EXPECT_EQ(blob->floatForKey("Friction"), 0.3);

    KPDictionary* door = body("Door")->arrayForKey("RV_ComplexShapes")->dictAtIndex(1);
    EXPECT_FALSE(door->boolForKey("IsCircle"));
    EXPECT_EQ(door->arrayForKey("Fixture")->count(), 0);
    EXPECT_EQ(door->floatForKey("KPWidth"), 8);
    EXPECT_EQ(door->floatForKey("KPHeight"), 40);
    EXPECT_EQ(door->stringForKey("KPShapePositionOffset"), "{0, 0}");

    EXPECT_TRUE(body("Spiral")->arrayForKey("RV_ComplexShapes")->dictAtIndex(1)->boolForKey("IsSensor"));

    // The wedge is concave: it must come out as convex pieces that cover exactly its area.
    KPArray* pieces = body("Wedge")->arrayForKey("RV_ComplexShapes")->dictAtIndex(1)->arrayForKey("Fixture");
    ASSERT_GE(pieces->count(), 2);
    double area = 0;
    for (int i = 1; i <= pieces->count(); ++i) {
        std::vector<KPPoint> corners;
        for (int k = 1; k <= pieces->arrayAtIndex(i)->count(); ++k) corners.push_back(pieces->arrayAtIndex(i)->pointAtIndex(k));
        EXPECT_LE(corners.size(), 8u);
        EXPECT_TRUE(isConvex(corners)) << "piece " << i;
        area += polygonArea(corners);
    }
    EXPECT_NEAR(area, polygonArea({{0, 20}, {15, 0}, {30, 20}, {15, 12}}), 1e-9);
    EXPECT_TRUE(capture.lines().empty());
}

TEST(SheetPacker, BrokenSourcesFailWithTheFileAndTheProblem) {
    struct Case {
        const char* fault;
        std::string file, text, message;
    };
    const Case cases[] = {
        {"animation frame missing", "document.xml",
         "<document><animation name=\"A\" sheet=\"S\"><frame sprite=\"Nope\"/></animation></document>",
         "the animation A shows the sprite Nope, which its sheet does not have"},
        {"animation sheet missing", "document.xml", "<document><animation name=\"A\" sheet=\"T\"><frame sprite=\"Dot\"/></animation></document>",
         "names the sheet \"T\", which the document does not have"},
        {"one name from two files", "S/Dot_01.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>",
         "the sprite Dot_01 comes from both"},
        {"bad template expression", "S/Bad.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\" data-frames=\"2\"><circle r=\"${2 * q}\"/></svg>",
         "unknown name \"q\""},
        {"size not in whole points", "S/Half.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4.5\" height=\"4\"/>",
         "width and height must be whole points"},
        {"not an outline", "S/Flat.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><polygon points=\"0,0 2,2 4,4\" data-fixture=\"F\"/></svg>",
         "encloses no area"},
        {"an outline with a hole", "S/Ring.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><path d=\"M0 0 H8 V8 H0 Z M2 2 H6 V6 H2 Z\" data-fixture=\"F\"/></svg>",
         "has a hole, which a body cannot have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ScratchDir dir;
        const auto document = dir / "RV_Broken";
        writeFile(document / "S/Dot.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\" data-frames=\"2\"><circle cx=\"2\" cy=\"2\" r=\"${i}\"/></svg>");
        writeFile(document / c.file, c.text);
        ToolResult result = runTool("sheet_packer", {document.string(), (dir / "images").string()});
        EXPECT_NE(result.status, 0);
        EXPECT_NE(result.output.find((document / c.file).string()), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "images/RV_Broken.prvs"));
    }
}

}  // namespace

TEST(SheetPacker, ASheetNameFileNamesTheSheetInsteadOfItsFolder) {
    ScratchDir dir;
    const auto document = dir / "RV_Named";
    writeFile(document / "Gears/Dot.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>");
    writeFile(document / "Gears/sheet.name", "RoundThings\n");
    ToolResult result = runTool("sheet_packer", {document.string(), (dir / "images").string()});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "images/RoundThings.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "images/RoundThings@2x.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "images/Gears.png"));
    auto packed = kp_readDocumentFile((dir / "images/RV_Named.prvs").string());
    ASSERT_NE(packed, nullptr);
    KPDictionary* sheet = packed->arrayForKey("SHEETS_INFO")->dictAtIndex(1);
    EXPECT_EQ(sheet->stringForKey("SheetName"), "RoundThings");
    EXPECT_EQ(sheet->dictForKey("Sheet_Sprites_Info")->dictForKey("Dot")->stringForKey("RVSheetName"), "RoundThings");
}
