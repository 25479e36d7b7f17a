// Every sprite-sheet document and every level document the build made is read through the
// game's own reader, and must read without a single console line and refer only to files,
// sheets and sprites that exist. Works on whatever content there is and grows with it.
#include "loader/kappel_settings.h"
#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "loader/kp_reader.h"
#include "platform/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

namespace fs = std::filesystem;

namespace {

const fs::path assets = STILLO_ASSETS_DIR;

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

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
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
    fs::path variant = plain;
    variant.replace_filename(plain.stem().string() + "@2x" + plain.extension().string());
    EXPECT_TRUE(fs::exists(variant)) << owner << " has no @2x variant of " << image;
}

class SheetDocument : public ::testing::TestWithParam<std::string> {};

TEST_P(SheetDocument, ReadsCleanlyAndItsAnimationsShowItsOwnSprites) {
    auto document = readQuietly(assets / "images" / GetParam());
    ASSERT_NE(document, nullptr);
    platform::ConsoleCapture capture;
    KPArray* sheets = document->arrayForKey("SHEETS_INFO");
    ASSERT_NE(sheets, nullptr);
    std::map<std::string, KPDictionary*> sprites;
    for (int i = 1; i <= sheets->count(); ++i) {
        KPDictionary* sheet = sheets->dictAtIndex(i);
        expectImageWithVariant(sheet->stringForKey("SheetImage"), GetParam());
        sprites[sheet->stringForKey("SheetName")] = sheet->dictForKey("Sheet_Sprites_Info");
    }
    KPArray* animations = document->arrayForKey("RV_ANIMATIONS_LIST");
    for (int i = 1; animations && i <= animations->count(); ++i) {
        KPDictionary* animation = animations->dictAtIndex(i);
        KPDictionary* sheet = sprites[animation->stringForKey("SheetName")];
        ASSERT_NE(sheet, nullptr) << animation->stringForKey("UniqueName") << " names a sheet the document lacks";
        KPArray* frames = animation->arrayForKey("Frames");
        for (int f = 1; frames && f <= frames->count(); ++f) {
            std::string sprite = frames->dictAtIndex(f)->stringForKey("spriteframe");
            EXPECT_NE(sheet->dictForKey(sprite), nullptr) << animation->stringForKey("UniqueName") << " frame " << f << " shows " << sprite;
        }
    }
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SheetDocument);
INSTANTIATE_TEST_SUITE_P(Shipped, SheetDocument, ::testing::ValuesIn(documentsWithExtension(assets / "images", ".prvs")), testName);

class LevelDocument : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelDocument, ReadsCleanlyAndDrawsOnlyOnSpritesThatExist) {
    auto document = readQuietly(assets / "levels" / GetParam());
    ASSERT_NE(document, nullptr);
    platform::ConsoleCapture capture;
    EXPECT_EQ(document->stringForKey("Author"), expectedDocumentAuthor);
    EXPECT_EQ(document->stringForKey("CreatedWith"), "Kappel");
    KPArray* nodes = document->arrayForKey("NODES_INFO");
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->count(), 1);
    EXPECT_EQ(nodes->dictAtIndex(1)->stringForKey("UniqueName"), "MAIN_LAYER");

    std::map<std::string, std::unique_ptr<KPDictionary>> sheetDocuments;
    std::function<void(KPArray*)> walk = [&](KPArray* children) {
        for (int i = 1; children && i <= children->count(); ++i) {
            KPDictionary* node = children->dictAtIndex(i);
            if (node->stringForKey("NodeType") == "KPSprite") {
                const std::string scene = node->stringForKey("RVSceneName"), sheetName = node->stringForKey("RVSheetName");
                const std::string spriteName = node->stringForKey("RVSpriteName"), where = GetParam() + " " + node->stringForKey("UniqueName");
                auto& sheetDocument = sheetDocuments[scene];
                if (!sheetDocument && fs::exists(assets / "images" / scene)) sheetDocument = kp_readDocumentFile((assets / "images" / scene).string());
                ASSERT_NE(sheetDocument, nullptr) << where << " names the missing document " << scene;
                KPDictionary* sprite = nullptr;
                KPArray* sheets = sheetDocument->arrayForKey("SHEETS_INFO");
                for (int s = 1; s <= sheets->count(); ++s) {
                    if (sheets->dictAtIndex(s)->stringForKey("SheetName") == sheetName) sprite = sheets->dictAtIndex(s)->dictForKey("Sheet_Sprites_Info")->dictForKey(spriteName);
                }
                EXPECT_NE(sprite, nullptr) << where << " names " << sheetName << "/" << spriteName << ", which " << scene << " lacks";
                expectImageWithVariant(node->stringForKey("SheetImage"), where);
            }
            if (node->objectForKey("Children")) walk(node->arrayForKey("Children"));
        }
    };
    walk(nodes->dictAtIndex(1)->arrayForKey("Children"));
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelDocument);
INSTANTIATE_TEST_SUITE_P(Shipped, LevelDocument, ::testing::ValuesIn(documentsWithExtension(assets / "levels", ".pkps")), testName);

}  // namespace
