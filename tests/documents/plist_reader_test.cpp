// The line reader: what each kind of line does, and the quirks documents rely on.
#include <gtest/gtest.h>

#include <sstream>

#include "fixture_path.h"
#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "platform/runtime/console.h"

namespace {

using Lines = std::vector<std::string>;

// Turns a missing object and an object without content into marker strings, so a table row can
// expect either state with the same string compare as a real value. stringValue is reached only
// when there is content to return.
std::string text(const KPObject* object) {
  if (!object) return "<none>";
  if (!object->hasContent()) return "<no content>";
  return object->stringValue();
}

TEST(PlistReader, ScalarLinesAndTheirQuirks) {
  platform::ConsoleCapture console;
  const auto root = readFixture("reader_values.pkps");
  // Checked straight after the read and before any lookup, so it covers the reader alone: none of
  // the odd lines in this fixture prints a message.
  EXPECT_TRUE(console.lines().empty());

  // Each row gives a key, the type stored and the text it yields. A line holding key and value
  // together turns wholly into the key, up to its last closing tag. Entities such as &lt; stay
  // undecoded, a repeated key keeps the later value, and a bad number or an unclosed string still
  // gets its type but has no content.
  const struct {
    const char* key;
    KP_OBJECT_TYPE type;
    std::string value;
  } cases[] = {
      {"", STRING_TYPE, "before any key"},
      {"Inline</key><string>part of the key", STRING_TYPE, "stored under the long key"},
      {"Count", INT_TYPE, "7"},
      {"Speed", FLOAT_TYPE, "25"},
      {"NotANumber", FLOAT_TYPE, "<no content>"},
      {"Text", STRING_TYPE, "a &lt; b &amp; c"},
      {"Empty", STRING_TYPE, ""},
      {"Unclosed", STRING_TYPE, "<no content>"},
      {"Twice", STRING_TYPE, "second"},
      {"Flag", BOOL_TYPE, "true"},
      {"Off", BOOL_TYPE, "false"},
  };
  for (const auto& c : cases) {
    // Adds the key to any failure in this round. The ASSERT below leaves the whole test, so rows
    // after a missing key are not run.
    SCOPED_TRACE(c.key);
    const KPObject* object = root->objectForKey(c.key);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->type(), c.type);
    platform::ConsoleCapture quiet;  // the type message is not under test here
    EXPECT_EQ(text(object), c.value);
  }
  // Self-closing strings and unknown elements store nothing.
  EXPECT_EQ(root->objectForKey("SelfClosing"), nullptr);
  EXPECT_EQ(root->objectForKey("When"), nullptr);
  // The short key must miss, because the value went under the long key that the table looks up.
  EXPECT_EQ(root->objectForKey("Inline"), nullptr);
}

TEST(PlistReader, ContainerLinesMisplacedEndsAndOneLineContainers) {
  platform::ConsoleCapture console;
  const auto root = readFixture("reader_containers.pkps");
  // Compared before the lookups below, so only what the read printed counts. Each misplaced end
  // gives one line, in document order.
  EXPECT_EQ(console.lines(),
            (Lines{"ERROR: Can't have end of dict in an array.", "ERROR: End of array cannot be in a dictionary"}));

  KPArray* list = root->arrayForKey("List");
  ASSERT_NE(list, nullptr);
  // Positions count from 1: with five entries, 1 to 5 hold objects, while 0 and 6 give null
  // further down. The count is asserted because the following lines dereference what they get.
  ASSERT_EQ(list->count(), 5);
  EXPECT_EQ(list->objectAtIndex(1)->type(), INT_TYPE);
  EXPECT_EQ(list->objectAtIndex(2)->type(), KP_ARRAY_TYPE);
  EXPECT_EQ(list->arrayAtIndex(2)->count(), 0);
  EXPECT_EQ(list->objectAtIndex(3)->type(), KP_DICT_TYPE);
  EXPECT_TRUE(list->dictAtIndex(3)->isEmpty());
  EXPECT_EQ(list->pointAtIndex(4), (KPPoint{3, 4}));
  EXPECT_EQ(list->dictAtIndex(5)->stringForKey("Name"), "inner");
  EXPECT_EQ(list->objectAtIndex(0), nullptr);
  EXPECT_EQ(list->objectAtIndex(6), nullptr);

  // The wrong kind of end line is reported and skipped, not taken as the end of the container it
  // stands in, so a key after it still lands in the root.
  EXPECT_EQ(root->stringForKey("Stray"), "after the stray end");
  EXPECT_TRUE(root->dictForKey("EmptyDict")->isEmpty());
  // "<dict></dict>" opens a dictionary that runs to the next end line and takes the root's.
  EXPECT_EQ(root->dictForKey("OneLine")->stringForKey("Swallowed"), "read into the one-line dictionary");
  EXPECT_EQ(root->objectForKey("Swallowed"), nullptr);
  // The one-line dictionary has used up the root's end line, so the root is still open and takes
  // the keys that come after it.
  EXPECT_EQ(root->stringForKey("AfterRootEnd"), "read into the root");
}

TEST(PlistReader, EndOfFileInsideNestedArraysKeepsWhatWasRead) {
  const auto root = readFixture("reader_truncated.pkps");
  EXPECT_EQ(root->stringForKey("Before"), "kept");
  KPArray* open = root->arrayForKey("Open");
  ASSERT_NE(open, nullptr);
  // The inner array counts as the second entry although the input ended before its end line: open
  // containers stay attached to their parents with what they had so far.
  ASSERT_EQ(open->count(), 2);
  EXPECT_EQ(open->objectAtIndex(1)->stringValue(), "one");
  ASSERT_NE(open->arrayAtIndex(2), nullptr);
  EXPECT_EQ(open->arrayAtIndex(2)->count(), 1);
}

TEST(PlistReader, DocumentStartsAtTheFirstDictLineAndStopsAfterItsEnd) {
  // In the first document "Lost" comes before the first dictionary line and "B" after its end, so
  // only "A" is left. The second has a complete key and value but no dictionary line, and
  // therefore gives no keys.
  const struct {
    const char* document;
    Lines keys;
  } cases[] = {
      {"<plist>\n<key>Lost</key>\n<string>x</string>\n<dict>\n<key>A</key>\n<true/>\n</dict>\n<key>B</key>\n<true/>\n",
       {"A"}},
      {"<plist>\n<key>A</key>\n<true/>\n</plist>\n", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.document);
    EXPECT_EQ(KPDictionary::initWithContentOfFile(&in)->allKeys(), c.keys) << c.document;
  }
}

TEST(PlistReader, NestedReadersContinueAfterTheirOpeningLine) {
  // The stream starts just after the opening line, which is handed over as the second argument
  // instead of being read again.
  std::istringstream in("<key>A</key>\n<integer>1</integer>\n</dict>\n<key>B</key>\n");
  const auto dict = KPDictionary::initWithContentOfFile(&in, "<dict>");
  EXPECT_EQ(dict->allKeys(), (Lines{"A"}));
  std::string next;
  std::getline(in, next);
  // The reader must consume its own end line and nothing more. If it read ahead, the container
  // around it would lose the line that follows, here the key "B".
  EXPECT_EQ(next, "<key>B</key>");

  std::istringstream arrayIn("<string>x</string>\n<true/>\n</array>\n");
  EXPECT_EQ(KPArray::initWithContentOfFile(&arrayIn, "<array>")->count(), 2);
}

TEST(PlistReader, NoFileGivesAnEmptyContainerAndOneLine) {
  // Both calls get a null stream and still return a container that can be queried. Each prints one
  // line naming its own class.
  platform::ConsoleCapture console;
  EXPECT_TRUE(KPDictionary::initWithContentOfFile(nullptr)->isEmpty());
  EXPECT_EQ(KPArray::initWithContentOfFile(nullptr)->count(), 0);
  EXPECT_EQ(console.lines(), (Lines{"Table in KPDictionary is nil", "Table in KPArray is nil"}));
}

// A branch nested past the reader's limit is left out with one line; its siblings still read.
TEST(PlistReader, NestingPastTheLimitLeavesOutThatBranchOnly) {
  // Builds a root dictionary whose "Deep" key holds the given number of arrays, one inside the
  // other. The innermost holds a string and then a dictionary, so the deepest level is 1 + arrays
  // + 1. "After" follows the whole branch and shows whether the reader found its way back to the
  // root.
  const auto nested = [](int arrays) {
    std::string doc = "<dict>\n<key>Deep</key>\n";
    for (int i = 0; i < arrays; ++i) doc += "<array>\n";
    doc += "<string>bottom</string>\n<dict>\n<key>k</key>\n</dict>\n";
    for (int i = 0; i < arrays; ++i) doc += "</array>\n";
    return doc + "<key>After</key>\n<string>sibling</string>\n</dict>\n";
  };
  // Counts the root as 1 and then follows the first entry of each array. The walk ends at an array
  // that is empty or whose first entry is not an array. The dictionary at the bottom is a second
  // entry, so it never adds to the result.
  const auto depthOf = [](const KPDictionary& root) {
    int depth = 1;
    for (KPArray* a = root.arrayForKey("Deep"); a; a = a->count() ? a->arrayAtIndex(1) : nullptr) ++depth;
    return depth;
  };
  {
    platform::ConsoleCapture console;
    std::istringstream in(nested(255));  // 255 arrays and one dictionary below the root: 257 levels
    const auto root = KPDictionary::initWithContentOfFile(&in);
    EXPECT_EQ(console.lines().size(), 1u);
    // 1 for the root plus 255 arrays. The dictionary that was left out would have been level 257.
    EXPECT_EQ(depthOf(*root), 256);
    EXPECT_EQ(root->stringForKey("After"), "sibling");
  }
  {
    platform::ConsoleCapture console;
    // Far past the limit there is still a single message for the whole branch. The end lines of
    // the arrays left out must be matched too, or one of them would be taken for the end of a kept
    // container and "After" would not be found in the root.
    std::istringstream in(nested(100000));
    const auto root = KPDictionary::initWithContentOfFile(&in);
    EXPECT_EQ(console.lines(), (Lines{"ERROR: Containers nested deeper than 256 levels are left out."}));
    EXPECT_EQ(depthOf(*root), 256);
    EXPECT_EQ(root->stringForKey("After"), "sibling");
  }
  {
    platform::ConsoleCapture console;
    // The other side of the limit: root 1, arrays 2 to 255, dictionary 256. All of it fits, so
    // nothing is printed, and the depth is 255 because only the root and the arrays are counted.
    std::istringstream in(nested(254));
    const auto root = KPDictionary::initWithContentOfFile(&in);
    EXPECT_TRUE(console.lines().empty());
    EXPECT_EQ(depthOf(*root), 255);
  }
}

}  // namespace
