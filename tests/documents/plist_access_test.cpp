// Typed access: every reader's default and console line, the text forms, deep copies.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <functional>
#include <sstream>

#include "fixture_path.h"
#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "platform/runtime/console.h"

namespace {

using Lines = std::vector<std::string>;

// Results of different types are turned into text, so that one table can hold them all.
std::string show(KPPoint p) { return "(" + kp_numberText(p.x) + ", " + kp_numberText(p.y) + ")"; }
std::string show(KPSize s) { return show(KPPoint{s.width, s.height}); }
std::string show(KPRect r) { return show(r.origin) + " " + show(r.size); }
// Container readers hand back pointers, and for these the table compares presence alone.
std::string show(const void* p) { return p ? "object" : "nothing"; }

// A wrong type and a missing key are told apart. An integer read as a float or a string still
// gives 7, with a complaint, while a string read as an array or a dictionary gives null. A missing
// key gives zero, empty text or null and one line, except with dictForKey and objectForKey, which
// stay silent. Keys are matched exactly: neither "Speed " nor "speed" finds "Speed".
TEST(PlistAccess, ReadersAnswerWithTheirDefaultAndOneLine) {
  const auto root = readFixture("reader_values.pkps");
  const KPDictionary& d = *root;
  const struct {
    const char* call;
    // The read is put off until a capture is running. The lambdas refer to the tree, so root has
    // to outlive this table.
    std::function<std::string()> read;
    std::string result;
    Lines lines;
  } cases[] = {
      {"int as float", [&] { return kp_numberText(d.floatForKey("Count")); }, "7",
       {"ERROR! Object is not a float. It is a 0"}},
      {"int as int", [&] { return std::to_string(d.intForKey("Count")); }, "7", {}},
      {"real", [&] { return kp_numberText(d.floatForKey("Speed")); }, "25", {}},
      {"real as int", [&] { return std::to_string(d.intForKey("Speed")); }, "25", {}},
      {"float missing", [&] { return kp_numberText(d.floatForKey("Speed ")); }, "0",
       {"Float for key Speed  is not available"}},
      {"int missing", [&] { return std::to_string(d.intForKey("speed")); }, "0",
       {"Int for key speed is not available"}},
      {"string missing", [&] { return d.stringForKey("Missing"); }, "", {"String for key Missing is not available"}},
      {"bool missing", [&] { return std::to_string(d.boolForKey("Missing")); }, "0",
       {"Bool for key Missing is not available"}},
      {"point", [&] { return show(d.pointForKey("Position")); }, "(12.5, -3)", {}},
      {"point missing", [&] { return show(d.pointForKey("Missing")); }, "(0, 0)",
       {"Point for key Missing is not available"}},
      {"size", [&] { return show(d.sizeForKey("Scale")); }, "(2, 0.5)", {}},
      {"size missing", [&] { return show(d.sizeForKey("Missing")); }, "(0, 0)", {"Size for key Missing is not available"}},
      {"rect", [&] { return show(d.rectForKey("Frame")); }, "(1, 2) (30, 40)", {}},
      {"rect missing", [&] { return show(d.rectForKey("Missing")); }, "(0, 0) (0, 0)",
       {"Rect for key Missing is not available"}},
      {"array missing", [&] { return show(d.arrayForKey("Missing")); }, "nothing",
       {"Array for key Missing is not available"}},
      {"string as array", [&] { return show(d.arrayForKey("Text")); }, "nothing",
       {"Object for key Text is not an array", "ERROR! Object is not a array. It is a 3"}},
      {"dict missing", [&] { return show(d.dictForKey("Missing")); }, "nothing", {}},
      {"string as dict", [&] { return show(d.dictForKey("Text")); }, "nothing",
       {"ERROR! Object is not a dictionary. It is a 3"}},
      {"int as string", [&] { return d.stringForKey("Count"); }, "7", {"ERROR! Object is not a string. It is a 0"}},
      {"bool", [&] { return std::to_string(d.boolForKey("Flag")); }, "1", {}},
      {"string as bool", [&] { return std::to_string(d.boolForKey("Empty")); }, "0",
       {"ERROR! Object is not a bool. It is a 3"}},
      {"real without content", [&] { return kp_numberText(d.floatForKey("NotANumber")); }, "0", {}},
      {"object missing", [&] { return show(d.objectForKey("Missing")); }, "nothing", {}},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case keeps its lines apart from earlier ones, and the read has to
    // come before lines(). An empty list means that the reader must say nothing.
    platform::ConsoleCapture console;
    EXPECT_EQ(c.read(), c.result) << c.call;
    EXPECT_EQ(console.lines(), c.lines) << c.call;
  }
}

// The match runs from the first brace to the last and splits at the last comma followed by a
// blank. So "{1, 2, 3}" splits into "1, 2", which is no number and gives 0, and 3. In "{1, 2}, {5,
// 6}" the first half is "1, 2}, {5", again 0, and the second is 6. Without a comma and blank, as
// in "{1,2}", nothing matches and both halves are 0.
TEST(PlistAccess, TextFormsAreGreedyAndNeedCommaBlank) {
  const struct {
    const char* text;
    KPPoint point;
  } points[] = {
      {"{1, 2}", {1, 2}},          {"{1,2}", {0, 0}},         {"{ 1, 2 }", {1, 2}},    {"{-1.5e1, .5}", {-15, 0.5}},
      {"{1, 2, 3}", {0, 3}},       {"{a, 2}", {0, 2}},        {"{0x10, 2}", {0, 2}},   {"at {3, 4} end", {3, 4}},
      {"{1, 2}, {5, 6}", {0, 6}},  {"", {0, 0}},              {"1, 2", {0, 0}},        {"{inf, nan}", {0, 0}},
  };
  for (const auto& c : points) {
    EXPECT_EQ(kp_pointFromString(c.text), c.point) << c.text;
    // Sizes are read from the same texts, so both parsers have to split them alike.
    EXPECT_EQ(kp_sizeFromString(c.text), (KPSize{c.point.x, c.point.y})) << c.text;
  }
  // The blank is needed between the two pairs as well: "{{1, 2},{30, 40}}" lacks it and gives zero
  // for all four numbers, not a half-read rectangle.
  const struct {
    const char* text;
    KPRect rect;
  } rects[] = {
      {"{{1, 2}, {30, 40}}", {{1, 2}, {30, 40}}},
      {"{{0.5, 0.25}, {1, 0}}", {{0.5, 0.25}, {1, 0}}},
      {"{{1, 2},{30, 40}}", {}},
      {"{1, 2, 30, 40}", {}},
      {"{{ 1, 2 }, { 3, 4 }}", {{1, 2}, {3, 4}}},
  };
  for (const auto& c : rects) EXPECT_EQ(kp_rectFromString(c.text), c.rect) << c.text;
}

// An empty optional means no number, which is not the same as 0. Hexadecimal, inf and nan are
// refused although strtod would take them, and so are 1e999, too large for a double, and text with
// something left over. 1e-400 is too small for a double and counts as 0. Blanks around the number
// are allowed.
TEST(PlistAccess, NumbersArePlainDecimalText) {
  const struct {
    const char* text;
    std::optional<double> number;
  } cases[] = {
      {" 7 ", 7},  {"+3", 3},   {"-0.25", -0.25}, {"1e3", 1000}, {"5.", 5},       {".5", 0.5},
      {"0x10", {}}, {"inf", {}}, {"nan", {}},      {"", {}},      {".", {}},       {"1e", {}},
      {"1e999", {}}, {"7 apples", {}}, {"1e-400", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(kp_numberValue(c.text), c.number) << c.text;
}

TEST(PlistAccess, DeepCopiesShareNothingWithTheirSource) {
  platform::ConsoleCapture quiet;
  auto source = readFixture("reader_containers.pkps");
  auto copy = KPDictionary::initWithDictionary(source.get());
  auto listCopy = KPArray::initWithArray(source->arrayForKey("List"));
  // The change comes after both copies are made, so finding it in a copy would mean a shared node.
  source->arrayForKey("List")->dictAtIndex(5)->setObjectForKey(KPObject::init(std::string("changed"), STRING_TYPE),
                                                               "Name");
  EXPECT_EQ(copy->arrayForKey("List")->dictAtIndex(5)->stringForKey("Name"), "inner");
  source.reset();  // the copies must not point into the released source
  EXPECT_EQ(copy->dictForKey("OneLine")->stringForKey("Swallowed"), "read into the one-line dictionary");
  EXPECT_EQ(listCopy->dictAtIndex(5)->stringForKey("Name"), "inner");
  EXPECT_EQ(listCopy->objectAtIndex(2)->type(), KP_ARRAY_TYPE);
  // A null source gives an empty container rather than null, so the result can be used without a
  // check.
  EXPECT_TRUE(KPDictionary::initWithDictionary(nullptr)->isEmpty());
  EXPECT_EQ(KPArray::initWithArray(nullptr)->count(), 0);
}

TEST(PlistAccess, StoringReplacesAndRemovingReleases) {
  auto dict = KPDictionary::emptyDictionary();
  dict->setObjectForKey(KPObject::init(KPArray::emptyArray(), KP_ARRAY_TYPE), "k");
  // The key already holds an array. Storing a number under it has to replace that object, so the
  // type must follow the new value.
  dict->setObjectForKey(KPObject::init(1.0, INT_TYPE), "k");
  EXPECT_EQ(dict->objectForKey("k")->type(), INT_TYPE);
  dict->setObjectForKey(KPObject::init(true, BOOL_TYPE), "other");
  dict->removeObjectForKey("k");
  EXPECT_EQ(dict->allKeys(), (Lines{"other"}));
  dict->removeAllObjects();
  EXPECT_TRUE(dict->isEmpty());

  auto array = KPArray::emptyArray();
  // A null object is dropped instead of taking up a place in the list.
  array->addObject(nullptr);
  EXPECT_EQ(array->count(), 0);
}

TEST(PlistAccess, PlainTablesLeaveOutContainersAndEmptyValues) {
  std::istringstream in(
      "<dict>\n<key>n</key>\n<integer>3</integer>\n<key>b</key>\n<true/>\n<key>s</key>\n<string>x</string>\n"
      "<key>d</key>\n<dict/>\n<key>none</key>\n<real>?</real>\n<key>list</key>\n<array>\n<real>1.5</real>\n"
      "<array/>\n<string>y</string>\n<false/>\n<integer>bad</integer>\n</array>\n</dict>\n");
  const auto root = KPDictionary::initWithContentOfFile(&in);
  const auto table = root->tableWithKeysAndObjects();
  // Integers come out as doubles, 3 as 3.0. "d" and "list" hold containers and "?" is no number,
  // so their keys are absent instead of standing there with a zero.
  EXPECT_EQ(table, (std::map<std::string, KPPlainValue>{{"n", 3.0}, {"b", true}, {"s", std::string("x")}}));

  std::vector<KPPlainValue> list{std::string("already there")};
  root->arrayForKey("list")->insertObjectsInTable(&list);
  // New values go behind those already in the vector. The empty array and "bad" take no place, so
  // positions shift: "y" is third in the array but second among the added values.
  EXPECT_EQ(list, (std::vector<KPPlainValue>{std::string("already there"), 1.5, std::string("y"), false}));
  // A null target has to be accepted without a crash.
  root->arrayForKey("list")->insertObjectsInTable(nullptr);
}

TEST(PlistAccess, GeometryHelpers) {
  // Conversion cuts towards zero, so -2.7 gives -2 and not -3.
  EXPECT_EQ(kp_toInt(2.7), 2);
  EXPECT_EQ(kp_toInt(-2.7), -2);
  // Casting a double that lies outside the target's range is undefined in C++, so these two
  // helpers stop at the end of the range instead.
  EXPECT_EQ(kp_clampToInt(1e300), INT_MAX);
  EXPECT_EQ(kp_toFloat(-1e300), -FLT_MAX);
  EXPECT_DOUBLE_EQ(kp_Distance({1, 1}, {4, 5}), 5);
  EXPECT_DOUBLE_EQ(kp_Dot({1, 2}, {3, 4}), 11);
  const KPQuad quad = kp_quadFromSize(4, 2);
  // The quad is centred, with half of 4 x 2 on each side: x runs from -2 to 2 and y from -1 to 1,
  // stored as four x, y pairs starting at (-2, 1).
  const double expected[8] = {-2, 1, -2, -1, 2, -1, 2, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(quad.values[i], expected[i]) << i;
}

}  // namespace
