// Every sprite-sheet document and every level document the build made is loaded through the
// game's own reader and loaders, and must load without a single console line and refer only to
// files, sheets and sprites that exist. Works on whatever content there is and grows with it.
#include "content_scene.h"
#include "loader/kappel_loader.h"
#include "loader/kappel_settings.h"
#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "loader/kp_reader.h"
#include "loader/kp_settings.h"
#include "loader/nodes/rv_document_loader.h"
#include "loader/nodes/sprite.h"
#include "platform/runtime/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

namespace fs = std::filesystem;

namespace {

const fs::path& assets = shippedAssets;

// Sorted, because a directory is listed in no fixed order. A missing folder gives an empty list,
// as iterating over it would throw.
std::vector<std::string> documentsWithExtension(const fs::path& folder, const std::string& extension) {
    std::vector<std::string> names;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == extension) names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Test names may hold just letters, digits and underscores, so menu.pkps becomes menu_pkps. Two
// files that differ in punctuation alone would clash, as the names must be unique.
std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
        // isalnum() is undefined for a negative char, hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

// Reads a document and fails on every console line the reader printed for it.
std::unique_ptr<KPDictionary> readQuietly(const fs::path& path) {
    platform::ConsoleCapture capture;
    auto document = kp_readDocumentFile(path.string());
    for (const std::string& line : capture.lines()) ADD_FAILURE() << path.filename() << ": " << line;
    return document;
}

void expectImageWithVariant(const std::string& image, const std::string& owner) {
    const fs::path plain = assets / "images" / image;
    EXPECT_TRUE(fs::exists(plain)) << owner << " names the missing sheet image " << image;
    for (const char* suffix : {"@2x", "@3x"}) {
        fs::path variant = plain;
        variant.replace_filename(plain.stem().string() + suffix + plain.extension().string());
        EXPECT_TRUE(fs::exists(variant)) << owner << " has no " << suffix << " variant of " << image;
    }
}

class SheetDocument : public ::testing::TestWithParam<std::string> {};

// Through the game's sheet loader: every sheet cut into frames that lie inside its image, every
// sprite found, every animation frame showing a sprite of its own sheet, and not one console line.
TEST_P(SheetDocument, LoadsCleanlyThroughTheSheetLoader) {
    const std::string name = GetParam();
    // Comes before the loader is used, since it clears the cached documents and points the loader
    // at the shipped resources.
    ContentScene content;
    RVDocumentLoader& loader = RVDocumentLoader::sharedInstance();
    platform::ConsoleCapture capture;
    RVSceneNode& scene = loader.sceneNodeForRVDocument(name);
    EXPECT_FALSE(scene.sheets.empty()) << name << " holds no sheet";
    // Filled sheet by sheet in the first loop, so that the second can look up the sheet each
    // animation names.
    std::map<std::string, RVFrameTable> tables;
    for (const auto& [sheet, entry] : scene.sheets) {
        expectImageWithVariant(entry->stringForKey("SheetImage"), name);
        auto table = loader.sheetOptionsForImageNamed(sheet, name);
        ASSERT_TRUE(table.has_value()) << sheet;
        EXPECT_GT(table->sheetWidth, 0) << sheet;
        for (const RVFrame& frame : table->frames) {
            // A frame may touch the edge: x 96 and width 32 just fit a sheet 128 wide.
            EXPECT_LE(frame.x + frame.width, table->sheetWidth) << sheet << " " << frame.spriteName;
            EXPECT_LE(frame.y + frame.height, table->sheetHeight) << sheet << " " << frame.spriteName;
            EXPECT_NE(loader.dictionaryForSpriteNamed(frame.spriteName, sheet, name), nullptr);
        }
        tables[sheet] = *table;
    }
    for (const auto& [animationName, entry] : scene.animations) {
        KPDictionary* animation = loader.dictionaryForAnimationNamed(animationName, name);
        ASSERT_NE(animation, nullptr);
        // An unknown sheet name adds an empty table here, so each frame of the animation is then
        // reported as lacking its sprite.
        const RVFrameTable& table = tables[animation->stringForKey("SheetName")];
        KPArray* frames = animation->arrayForKey("Frames");
        // KPArray counts from 1, and an animation without frames skips the loop.
        for (int f = 1; frames && f <= frames->count(); ++f) {
            std::string sprite = frames->dictAtIndex(f)->stringForKey("spriteframe");
            bool found = std::any_of(table.frames.begin(), table.frames.end(), [&](const RVFrame& frame) { return frame.spriteName == sprite; });
            EXPECT_TRUE(found) << animationName << " frame " << f << " shows " << sprite << ", which its sheet lacks";
        }
    }
    // Read last, so that lines from the sheets and from the animations are all reported.
    for (const std::string& line : capture.lines()) ADD_FAILURE() << name << ": " << line;
}

// The sprites themselves, built the way the game builds its shared sprites: every entry with its
// image and body, every animation on its first frame's sprite.
TEST_P(SheetDocument, EverySpriteAndAnimationBuildsWithItsBody) {
    const std::string name = GetParam();
    ContentScene content;
    RVDocumentLoader& loader = RVDocumentLoader::sharedInstance();
    {
        platform::ConsoleCapture capture;
        RVSceneNode& scene = loader.sceneNodeForRVDocument(name);
        for (const auto& [sheet, entry] : scene.sheets) {
            KPDictionary* sprites = entry->dictForKey("Sheet_Sprites_Info");
            for (const std::string& sprite : sprites->allKeys()) {
                SCOPED_TRACE(sheet + "/" + sprite);
                KPDictionary* physics = sprites->dictForKey(sprite)->dictForKey("PhysicProperties");
                // A sprite is expected to have no body if its physics entry is missing or has type
                // 3.
                const bool hasBody = physics && physics->intForKey("Type") != 3;
                auto built = KPSprite::createSpriteFromRVDocument(sprite, sheet, name);
                ASSERT_NE(built.sprite, nullptr);
                // Checked in both directions: a missing body fails, and so does one that the
                // document does not ask for.
                EXPECT_EQ(content.world.bodyExists(built.sprite->body()), hasBody);
                if (hasBody) {
                    // One fixture for each complex shape in the document.
                    EXPECT_EQ(built.sprite->kpFixtures.size(), size_t(physics->arrayForKey("RV_ComplexShapes")->count()));
                }
                // Released before the next is built, so the sprites do not pile up in the scene.
                built.sprite->release();
            }
        }
        for (const auto& [animation, entry] : scene.animations) {
            SCOPED_TRACE(animation);
            // Index 1 is the first frame, whose sprite the animated sprite is created from.
            KPDictionary* first = entry->arrayForKey("Frames")->dictAtIndex(1);
            ASSERT_NE(first, nullptr);
            auto built = KPSprite::createAnimatedSpriteFromRVDocument(first->stringForKey("spriteframe"), entry->stringForKey("SheetName"), name, animation);
            ASSERT_NE(built.sprite, nullptr);
            built.sprite->release();
        }
        for (const std::string& line : capture.lines()) ADD_FAILURE() << name << ": " << line;
    }
}

// googletest fails a parameterized suite that has no instances. This permits it, for a resource
// folder that holds no such documents yet.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SheetDocument);
INSTANTIATE_TEST_SUITE_P(Shipped, SheetDocument, ::testing::ValuesIn(documentsWithExtension(assets / "images", ".prvs")), testName);

class LevelDocument : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelDocument, ReadsCleanlyAndDrawsOnlyOnSpritesThatExist) {
    auto document = readQuietly(assets / "levels" / GetParam());
    ASSERT_NE(document, nullptr);
    // readQuietly() has reported its own lines already; this capture covers the lookups from here
    // on.
    platform::ConsoleCapture capture;
    EXPECT_EQ(document->stringForKey("Author"), expectedDocumentAuthor);
    EXPECT_EQ(document->stringForKey("CreatedWith"), "Kappel");
    KPArray* nodes = document->arrayForKey("NODES_INFO");
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->count(), 1);
    EXPECT_EQ(nodes->dictAtIndex(1)->stringForKey("UniqueName"), "MAIN_LAYER");

    // Many sprites share a sheet document, so each one found is read once and kept by its file
    // name.
    std::map<std::string, std::unique_ptr<KPDictionary>> sheetDocuments;
    // Walks the tree depth first. It is a std::function because a lambda held in an auto variable
    // cannot call itself by name.
    std::function<void(KPArray*)> walk = [&](KPArray* children) {
        for (int i = 1; children && i <= children->count(); ++i) {
            KPDictionary* node = children->dictAtIndex(i);
            if (node->stringForKey("NodeType") == "KPSprite") {
                const std::string scene = node->stringForKey("RVSceneName"), sheetName = node->stringForKey("RVSheetName");
                const std::string spriteName = node->stringForKey("RVSpriteName"), where = GetParam() + " " + node->stringForKey("UniqueName");
                // The first lookup makes an empty slot. It is filled if the file exists; otherwise
                // it stays null and the assertion below reports it.
                auto& sheetDocument = sheetDocuments[scene];
                if (!sheetDocument && fs::exists(assets / "images" / scene)) sheetDocument = kp_readDocumentFile((assets / "images" / scene).string());
                // Inside the lambda this leaves just the current call: the remaining siblings are
                // skipped, while the walks further up continue.
                ASSERT_NE(sheetDocument, nullptr) << where << " names the missing document " << scene;
                KPDictionary* sprite = nullptr;
                KPArray* sheets = sheetDocument->arrayForKey("SHEETS_INFO");
                for (int s = 1; s <= sheets->count(); ++s) {
                    // The sprite stays null if no sheet has the name or the sheet lacks the
                    // sprite, and both fail below.
                    if (sheets->dictAtIndex(s)->stringForKey("SheetName") == sheetName) sprite = sheets->dictAtIndex(s)->dictForKey("Sheet_Sprites_Info")->dictForKey(spriteName);
                }
                EXPECT_NE(sprite, nullptr) << where << " names " << sheetName << "/" << spriteName << ", which " << scene << " lacks";
                expectImageWithVariant(node->stringForKey("SheetImage"), where);
            }
            // Nodes without children have no such key, so its presence is tested before it is read
            // as an array.
            if (node->objectForKey("Children")) walk(node->arrayForKey("Children"));
        }
    };
    walk(nodes->dictAtIndex(1)->arrayForKey("Children"));
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
}

// Through the game's level loader: found, accepted, built with every node, joint, parallax and
// path, run for a second of frames and released, without one console line.
TEST_P(LevelDocument, LoadsRunsAndReleasesThroughTheLevelLoader) {
    const std::string name = GetParam();
    ContentScene scene;
    platform::ConsoleCapture capture;
    auto loader = KappelLoader::initWithContentOfFile(name);
    ASSERT_TRUE(loader->isLoaded()) << name;
    // Loading alone puts no sprites in place; this call creates them, and the checks and frames
    // below need them.
    loader->instantiateSprites();
    loader->removeBackgroundColor();
    EXPECT_NE(loader->layerWithUniqueName("MAIN_LAYER"), nullptr);
    EXPECT_FALSE(loader->allSprites().empty());
    scene.runFrames(60);
    // Released before the lines are read, so anything printed while tearing down counts as well.
    loader->release();
    for (const std::string& line : capture.lines()) ADD_FAILURE() << name << ": " << line;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelDocument);
INSTANTIATE_TEST_SUITE_P(Shipped, LevelDocument, ::testing::ValuesIn(documentsWithExtension(assets / "levels", ".pkps")), testName);

}  // namespace
