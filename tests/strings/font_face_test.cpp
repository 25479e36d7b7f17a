/*
 * Runs the font_face program through runProgram and checks its exit codes, then opens two shipped
 * fonts with SDL_ttf to see which face each one holds. Both tests read from the shipped fonts
 * folder; only the first writes, and only below its own scratch folder.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

TEST(FontFace, RefusesWhatIsNotAFaceOfACollection) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const fs::path scratch = fs::path(::testing::TempDir()) / ("font_face_" + std::to_string(getpid()));
  fs::create_directories(scratch);
  std::ofstream(scratch / "plain.ttf") << "not a font";
  const std::string shipped = (fs::path(STILLO_ASSETS_DIR) / "fonts" / "Arial.ttf").string();
  const std::string collection = (fs::path(STILLO_ASSETS_DIR) / "fonts" / "Stillo1Jap.otf").string();
  const std::string out = (scratch / "out.otf").string();
  EXPECT_EQ(runProgram("font_face", {(scratch / "plain.ttf").string(), "0", out}), 1);
  EXPECT_EQ(runProgram("font_face", {shipped, "0", out}), 1);        // a single face, not a collection
  EXPECT_EQ(runProgram("font_face", {collection, "4000", out}), 1);  // past the last face
  EXPECT_EQ(runProgram("font_face", {(scratch / "missing.ttc").string(), "0", out}), 1);
  // Leaving out the face number and the output gives 2, while complete arguments naming something
  // unusable give 1.
  EXPECT_EQ(runProgram("font_face", {collection}), 2);
  fs::remove_all(scratch);
}

TEST(FontFace, TheSystemFaceIsTheSimplifiedChineseFaceOnItsOwn) {
  ASSERT_EQ(TTF_Init(), 0);
  const fs::path fonts = fs::path(STILLO_ASSETS_DIR) / "fonts";
  TTF_Font* system = TTF_OpenFont((fonts / "SystemFont.otf").c_str(), 16);
  TTF_Font* japanese = TTF_OpenFont((fonts / "Stillo1Jap.otf").c_str(), 16);
  ASSERT_NE(system, nullptr);
  ASSERT_NE(japanese, nullptr);
  EXPECT_STREQ(TTF_FontFaceFamilyName(system), "Noto Sans CJK SC");
  EXPECT_STREQ(TTF_FontFaceFamilyName(japanese), "Noto Sans CJK JP");
  // A count of 1 shows that the file holds this face alone; a whole collection would report more
  // even when opened at the right face.
  EXPECT_EQ(TTF_FontFaces(system), 1);
  TTF_CloseFont(system);
  TTF_CloseFont(japanese);
  TTF_Quit();
}

}  // namespace
