// Sprite-sheet documents: the document cache, the lookups and their messages, frame tables.
#include <gtest/gtest.h>

#include <fstream>

#include "loader/kp_dictionary.h"
#include "loader/nodes/rv_document_loader.h"
#include "platform/files/file_io.h"
#include "platform/runtime/console.h"
#include "settings_scope.h"

namespace {

using Lines = std::vector<std::string>;

// The loader is one shared instance, so documents cached by one test would be served to the next.
// Clearing it on both sides gives each test an empty cache and leaves none behind.
class RVDocuments : public testing::Test {
 protected:
  RVDocuments() { loader.clearInfo(); }
  // Runs before the members are destroyed, so the cache is emptied while the settings scope is
  // still in force.
  ~RVDocuments() override { loader.clearInfo(); }

  SettingsScope settings;
  RVDocumentLoader& loader = RVDocumentLoader::sharedInstance();
};

// Returns the frame text of a sprite entry, or "nothing" for a null entry, so found and missing
// sprites share one column in the table below.
std::string frameOf(const KPDictionary* sprite) {
  return sprite ? sprite->dictForKey("TextureProperties")->stringForKey("Frame") : "nothing";
}

TEST_F(RVDocuments, SpritesAreFoundPerSheetWithAMessagePerFailure) {
  // The same sprite name in two sheets gives two different frames. A failed lookup prints two
  // lines: first the cause, a missing sheet or a sprite missing from its sheet, then a summary
  // naming sprite, sheet and document.
  const struct {
    const char* sprite;
    const char* sheet;
    std::string frame;
    Lines lines;
  } cases[] = {
      {"Wall", "Cell", "{{0, 0}, {32, 32}}", {}},
      {"Wall", "Other", "{{0, 16}, {8, 8}}", {}},
      {"Door", "Cell", "{{32, 0}, {16, 32}}", {}},
      {"Wall", "Nowhere", "nothing",
       {"Could not find sheet named Nowhere",
        "Could not find info for sprite named Wall in sheet name Nowhere in document name RV_Test.prvs"}},
      {"Roof", "Cell", "nothing",
       {"Info for sprite named Roof could not be found in sheet named Cell",
        "Could not find info for sprite named Roof in sheet name Cell in document name RV_Test.prvs"}},
      {"Ghost", "Bare", "nothing",
       {"Info for sprite named Ghost could not be found in sheet named Bare",
        "Could not find info for sprite named Ghost in sheet name Bare in document name RV_Test.prvs"}},
      {"Second", "Twice", "{{0, 0}, {4, 4}}", {}},  // the later sheet of that name
  };
  for (const auto& c : cases) {
    // A new capture for each row, so the lines compared come from that one lookup.
    platform::ConsoleCapture console;
    EXPECT_EQ(frameOf(loader.dictionaryForSpriteNamed(c.sprite, c.sheet, "RV_Test.prvs")), c.frame) << c.sprite;
    EXPECT_EQ(console.lines(), c.lines) << c.sprite << " in " << c.sheet;
  }
  // Seven lookups in one document, failed ones included, leave one cached document.
  EXPECT_EQ(loader.cachedDocumentCount(), 1u);
}

TEST_F(RVDocuments, DocumentsAreReadOnceAndServedFromTheCache) {
  const auto copied = std::filesystem::path(testing::TempDir()) / "rv_cache";
  std::filesystem::create_directories(copied / "images");
  std::filesystem::copy_file(fixturePath("resources/images/RV_Test.prvs"), copied / "images/RV_Test.prvs",
                             std::filesystem::copy_options::overwrite_existing);
  // The loader is pointed at a copy because the test deletes the file, and the fixture itself must
  // stay.
  KPSettings::sharedInstance().resourceDir = copied;

  // This first lookup reads the document into the cache. With the file then removed, later lookups
  // can succeed only from memory.
  KPDictionary* wall = loader.dictionaryForSpriteNamed("Wall", "Cell", "RV_Test.prvs");
  ASSERT_NE(wall, nullptr);
  std::filesystem::remove(copied / "images/RV_Test.prvs");
  platform::ConsoleCapture console;
  for (int round = 0; round < 2; ++round) {  // alternating lookups miss the memo each time
    EXPECT_EQ(loader.dictionaryForSpriteNamed("Door", "Cell", "RV_Test.prvs") != nullptr, true);
    // The same address as before, not just equal content: callers may hold on to an entry while
    // the document stays cached.
    EXPECT_EQ(loader.dictionaryForSpriteNamed("Wall", "Cell", "RV_Test.prvs"), wall);
  }
  EXPECT_NE(loader.dictionaryForSheetNamed("Cell", "RV_Test.prvs"), nullptr);
  EXPECT_NE(loader.dictionaryForAnimationNamed("Blink", "RV_Test.prvs"), nullptr);
  EXPECT_TRUE(console.lines().empty());

  // Entries are the cached ones: a key added to one is there on the next lookup.
  wall->setObjectForKey(KPObject::init(std::string("RV_Test.prvs"), STRING_TYPE), "RVSceneName");
  // A different sprite is looked up in between, so the next lookup of "Wall" cannot be answered by
  // the memo and must find the added key in the document's own entry.
  loader.dictionaryForSpriteNamed("Door", "Cell", "RV_Test.prvs");
  EXPECT_EQ(loader.dictionaryForSpriteNamed("Wall", "Cell", "RV_Test.prvs")->stringForKey("RVSceneName"),
            "RV_Test.prvs");
}

TEST_F(RVDocuments, TheMemoTellsDocumentsWithTheSameNamesApart) {
  const auto copied = std::filesystem::path(testing::TempDir()) / "rv_twins";
  std::filesystem::create_directories(copied / "images");
  const std::string text = *platform::readFile(fixturePath("resources/images/RV_Test.prvs"));
  std::string twin = text;
  // 18 is the length of the text being replaced, the frame of "Wall" in "Cell". The two documents
  // then differ only there, and a mix-up between them becomes visible.
  twin.replace(twin.find("{{0, 0}, {32, 32}}"), 18, "{{2, 2}, {30, 30}}");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // loader opens the file.
  std::ofstream(copied / "images/RV_Test.prvs") << text;
  std::ofstream(copied / "images/RV_Twin.prvs") << twin;
  KPSettings::sharedInstance().resourceDir = copied;

  // Sprite and sheet names are the same in both documents, so a memo that compared only those
  // would return the frame of the document asked last. The second round repeats this with both
  // documents already cached.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(frameOf(loader.dictionaryForSpriteNamed("Wall", "Cell", "RV_Test.prvs")), "{{0, 0}, {32, 32}}");
    EXPECT_EQ(frameOf(loader.dictionaryForSpriteNamed("Wall", "Cell", "RV_Twin.prvs")), "{{2, 2}, {30, 30}}");
  }
  // Runs one lookup against both documents back to back. Different addresses show that the second
  // answer was not the remembered first one.
  const auto inBoth = [&](auto lookUp) {
    KPDictionary* first = lookUp("RV_Test.prvs");
    KPDictionary* second = lookUp("RV_Twin.prvs");
    EXPECT_NE(first, nullptr);
    EXPECT_NE(first, second);
  };
  inBoth([&](const char* document) { return loader.dictionaryForSheetNamed("Cell", document); });
  inBoth([&](const char* document) { return loader.dictionaryForAnimationNamed("Blink", document); });
}

TEST_F(RVDocuments, AMissingDocumentIsReportedOnceAndStaysEmpty) {
  platform::ConsoleCapture console;
  EXPECT_EQ(loader.dictionaryForSheetNamed("Cell", "RV_Missing.prvs"), nullptr);
  EXPECT_EQ(loader.dictionaryForAnimationNamed("Blink", "RV_Missing.prvs"), nullptr);
  // The first lookup prints that the document was not found and then its own failure; the second
  // prints only its own. The miss is remembered, so the document is not reported again.
  EXPECT_EQ(console.lines(),
            (Lines{"KAPPEL ERROR: Ravlin Document RV_Missing.prvs was not found.",
                   "Could not find info for sheet named Cell in document named RV_Missing.prvs",
                   "Could not find info for animation named Blink in document named RV_Missing.prvs"}));
  // A missing document still yields a scene node, one without sheets, so callers can loop over it
  // without a special case.
  EXPECT_TRUE(loader.sceneNodeForRVDocument("RV_Missing.prvs").sheets.empty());
}

TEST_F(RVDocuments, TheApplicationFolderIsSearchedSecond) {
  platform::ConsoleCapture console;
  // The document turns up in the second folder, and the miss in the first prints nothing, as the
  // console check at the end shows.
  KPDictionary* gear = loader.dictionaryForSpriteNamed("Gear", "App", "RV_AppOnly.prvs");
  ASSERT_NE(gear, nullptr);
  const auto table = loader.sheetOptionsForImageNamed("App", "RV_AppOnly.prvs");
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->sheetWidth, 16);
  EXPECT_EQ(table->sheetHeight, 8);
  EXPECT_TRUE(console.lines().empty());
}

TEST_F(RVDocuments, FrameTablesListTexturedSpritesWithTheSheetSize) {
  const auto cell = loader.sheetOptionsForImageNamed("Cell", "RV_Test.prvs");
  ASSERT_TRUE(cell.has_value());
  EXPECT_EQ(cell->sheetWidth, 64);
  EXPECT_EQ(cell->sheetHeight, 32);
  ASSERT_EQ(cell->frames.size(), 3u);  // "Blank" has no texture properties
  // Frame numbers start at 1 and the vector at 0, hence the "door - 1" below. The test asks for
  // the number instead of assuming one, so it does not depend on the order of the frames.
  const int door = cell->frameNumberForSprite("Door");
  EXPECT_EQ(cell->frames[static_cast<std::size_t>(door - 1)].x, 32);
  EXPECT_EQ(cell->frames[static_cast<std::size_t>(door - 1)].width, 16);
  // An unknown name gives 1, which is also the number of a real frame, so the result alone does
  // not tell whether the sprite exists.
  EXPECT_EQ(cell->frameNumberForSprite("Roof"), 1);
  const auto again = loader.sheetOptionsForImageNamed("Cell", "RV_Test.prvs");
  // The order must be the same each time a table is built, because a frame number taken from one
  // table is only meaningful in another if both list the sprites alike.
  for (std::size_t i = 0; i < cell->frames.size(); ++i) EXPECT_EQ(again->frames[i].spriteName, cell->frames[i].spriteName);

  // A sheet without textured sprites still has a table with its size and no frames. The sheet
  // "Bare" below has no table at all, and that is reported.
  const auto untextured = loader.sheetOptionsForImageNamed("Untextured", "RV_Test.prvs");
  ASSERT_TRUE(untextured.has_value());
  EXPECT_TRUE(untextured->frames.empty());
  EXPECT_EQ(untextured->sheetWidth, 64);

  platform::ConsoleCapture console;
  EXPECT_FALSE(loader.sheetOptionsForImageNamed("Bare", "RV_Test.prvs").has_value());
  EXPECT_EQ(console.lines(), (Lines{"Could not find sheet named Bare",
                                    "Could not find option table for sheet named Bare in document named RV_Test.prvs"}));
}

}  // namespace
