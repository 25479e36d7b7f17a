/*
 * Reads small fixture folders into a Localizer and checks lookups, switching and the messages
 * written to the console. Three outcomes are kept apart: a found text, "NO STRING" when the table
 * was read but lacks the key, and an empty string with a console message when there is no table to
 * look in. The fixtures cover a full index, one without a default language and a folder that isn't
 * there.
 */
#include <gtest/gtest.h>

#include "app/localization.h"
#include "platform/runtime/console.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(STILLO_TEST_DIR) / "strings" / "fixtures";

Localizer initiated(const char* folder) {
  Localizer localizer;
  localizer.initiate(kFixtures / folder);
  return localizer;
}

TEST(Localizer, ReadsEveryListedTableInOrderAndSkipsTheUnreadable) {
  // The capture has to exist before the tables are read, because reading them is what writes the
  // lines checked below.
  platform::ConsoleCapture console;
  const Localizer localizer = initiated("tables");

  const std::vector<std::string> listed = {"language_en", "language_de", "language_fr", "language_xx"};
  // The list keeps the names of tables that could not be read, so a listed language is not
  // necessarily one that can be chosen. getLanguage tells them apart by returning null.
  EXPECT_EQ(localizer.settings().languages, listed);
  EXPECT_EQ(localizer.settings().defaultLanguage, "language_en");
  std::vector<std::string> fileLines;
  // Other messages, such as those about the unreadable tables, are left out so that only the file
  // names and their order are compared.
  for (const std::string& line : console.lines())
    if (line.ends_with(".xml")) fileLines.push_back(line);
  EXPECT_EQ(fileLines, (std::vector<std::string>{"language_en.xml", "language_de.xml", "language_fr.xml",
                                                 "language_xx.xml"}));

  EXPECT_NE(localizer.getLanguage("language_de"), nullptr);
  EXPECT_EQ(localizer.getLanguage("language_fr"), nullptr);  // not well-formed
  EXPECT_EQ(localizer.getLanguage("language_xx"), nullptr);  // no file
  EXPECT_EQ(localizer.getCurrentLanguageName(), "language_en");
  EXPECT_EQ(localizer.getCurrentLanguage(), localizer.getLanguage("language_en"));
}

TEST(Localizer, LooksKeysUpInTheCurrentTable) {
  const Localizer localizer = initiated("tables");
  const struct {
    const char* key;
    const char* text;
  } cases[] = {
      {"play", "Play now"},                            // a later key replaces an earlier one
      {"new record!", "New record!"},                  // element names are not read
      {"Tip 1 - Rotation", "Turn it\nround & round"},  // content as written, entities decoded
      {"", ""},                                        // the empty key is a key like any other
      {"blank", " "},                                  // text of blanks only is text
      {"indent", "\t  "},
      {"world01", "NO STRING"},                        // only in another table
      {"no key", "NO STRING"},                         // a child without name adds nothing
  };
  for (const auto& c : cases) EXPECT_EQ(localizer.getString(c.key), c.text) << c.key;
}

TEST(Localizer, LooksKeysUpInANamedTable) {
  platform::ConsoleCapture console;
  const Localizer localizer = initiated("tables");
  EXPECT_EQ(localizer.getString("world01", "language_de"), "Steinverlies");
  // The current English table has this key, but a lookup in a named table does not fall back to
  // it.
  EXPECT_EQ(localizer.getString("new record!", "language_de"), "NO STRING");
  // Drops the messages from reading the tables, so the exact comparison below sees only what the
  // lookup wrote.
  console.clear();
  EXPECT_EQ(localizer.getString("play", "language_fr"), "");
  EXPECT_EQ(console.lines(), std::vector<std::string>{"QuilletXML: Language not supported: language_fr"});
}

TEST(Localizer, SwitchesOnlyToTablesThatWereRead) {
  platform::ConsoleCapture console;
  Localizer localizer = initiated("tables");
  localizer.setCurrentLanguage("language_de");
  EXPECT_EQ(localizer.getString("play"), "Spielen");
  console.clear();
  // This name is in the index but has no file, so the switch is refused with a message and German
  // stays current.
  localizer.setCurrentLanguage("language_xx");
  EXPECT_EQ(console.lines(), std::vector<std::string>{"QuilletXML: Language not found: language_xx"});
  EXPECT_EQ(localizer.getCurrentLanguageName(), "language_de");
  EXPECT_EQ(localizer.getString("play"), "Spielen");
}

TEST(Localizer, WithoutDefaultNothingIsCurrentUntilChosen) {
  platform::ConsoleCapture console;
  Localizer localizer = initiated("no_default");
  EXPECT_TRUE(console.contains("QuilletXML: No default language set in language.settings"));
  console.clear();
  // Tables were read here, but none is current, so the result is the empty string and not "NO
  // STRING".
  EXPECT_EQ(localizer.getString("play"), "");
  EXPECT_EQ(console.lines(),
            std::vector<std::string>{"QuilletXML: Current language not set via QuilletXML:setCurrentLanguage(name)"});
  localizer.setCurrentLanguage("language_de");
  EXPECT_EQ(localizer.getString("play"), "Spielen");
}

// A folder without an index leaves the Localizer empty but usable: lookups return an empty string,
// and the cause is on the console.
TEST(Localizer, AMissingIndexLeavesNoTablesAndNoCrash) {
  platform::ConsoleCapture console;
  Localizer localizer = initiated("missing_folder");
  EXPECT_TRUE(localizer.settings().languages.empty());
  EXPECT_EQ(localizer.getCurrentLanguage(), nullptr);
  EXPECT_EQ(localizer.getString("play"), "");
  EXPECT_TRUE(console.contains("QuilletXML: Could not read languages.xml: File was not found"));
}

}  // namespace
