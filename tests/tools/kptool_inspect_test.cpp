// kptool inspect of the compiled sample level shows exactly the nodes, tags, places, records,
// bodies, animation, path and joint its source draws, and the loader says nothing about it.
#include "tool_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

using namespace tooltest;
using Json = nlohmann::json;

namespace {

// Rounds to three decimals so that floating-point noise does not show: 29.99998 prints as "30",
// 0.12345 as "0.123".
std::string number(double value) {
    std::ostringstream out;
    out << std::round(value * 1000) / 1000;
    return out.str();
}

// One line per node: kind, name, tag, place, class and record, body and fixtures, animation, path.
void describe(const Json& node, const std::string& indent, std::vector<std::string>& lines) {
    std::string line = indent + node["nodeType"].get<std::string>() + " " + node["uniqueName"].get<std::string>();
    if (node["nodeType"] == "KPSprite") {
        line += " tag " + std::to_string(node["tag"].get<int>()) + " at " + number(node["x"]) + "," + number(node["y"]);
        // Turn and scale are written only when they differ from 0 and 1, so an expected line
        // without them also states that the sprite is unturned and unscaled.
        if (node["rotation"] != 0) line += " turned " + number(node["rotation"]);
        if (node["xScale"] != 1 || node["yScale"] != 1) line += " scaled " + number(node["xScale"]) + "," + number(node["yScale"]);
    }
    // The contains checks must come first: reading a missing key of a const Json with [] is
    // undefined.
    if (node.contains("className")) line += " " + node["className"].get<std::string>();
    if (node.contains("body")) {
        line += " body " + node["body"]["type"].get<std::string>();
        for (const Json& fixture : node["body"]["fixtures"]) line += " " + fixture["name"].get<std::string>();
    }
    if (node.contains("animation")) line += " anim " + node["animation"]["name"].get<std::string>() + "/" + std::to_string(node["animation"]["frames"].get<int>());
    if (node.contains("path")) line += " path " + node["path"]["name"].get<std::string>();
    // The node's line goes in before its children are visited, which gives document order with two
    // spaces of indent per level.
    lines.push_back(line);
    if (node.contains("children")) {
        for (const Json& child : node["children"]) describe(child, indent + "  ", lines);
    }
}

TEST(KptoolInspect, ShowsTheCompiledSampleExactlyAsItsSourceDrawsIt) {
    ScratchDir dir;
    ToolResult built = buildSample(dir.path(), {fixture("levels/Stillo_Lvl_W01_001.svg")});
    ASSERT_EQ(built.status, 0) << built.output;
    // Standard error is checked on its own so that any loader line shows up as a failure.
    ToolResult inspected = runTool("kptool", {"--resources", dir.path().string(), "inspect", "Stillo_Lvl_W01_001.pkps"});
    ASSERT_EQ(inspected.status, 0) << inspected.output;
    // The output must begin with the JSON. A line printed ahead of it moves the brace away from 0
    // and is shown in the message; with no brace at all the whole output is shown.
    const size_t start = inspected.output.find('{');
    ASSERT_EQ(start, 0u) << "the loader printed: " << inspected.output.substr(0, start);
    Json json = Json::parse(inspected.output);

    std::vector<std::string> tree;
    describe(json["tree"], "", tree);
    // The compiled file stores Door's mirroring as FlipX with a scale of {1, 1}; once loaded it
    // shows as a negative x scale.
    const std::vector<std::string> expected = {
        "KPLayer MAIN_LAYER",
        "  KPBatch CellBatch",
        "    KPSprite Cell tag 0 at 128,128 body static Floor Ramp",
        "  KPBatch Elements",
        "    KPSprite Blob tag 1 at 60,100 body dynamic Body",
        "    KPSprite Hero_Lid_8 tag 0 at 60,100 anim Sample_Lid/99",
        "    KPSprite Spiral tag 3 at 190,190 KPLevelParameter body static Exit",
        "    KPSprite SpiralWhite tag 0 at 190,190",
        "    KPSprite Button tag 12 at 128,202 KPTrapButton anim Sample_Press/2",
        "  KPLayer Moving",
        "    KPSprite Door tag 24 at 160,170 scaled -1,1 body kinematic Door path DoorPath",
        "    KPSprite Wedge tag 0 at 100,150 turned 30 body dynamic Wedge",
        "  KPBezier DoorPath",
    };
    EXPECT_EQ(tree, expected);

    const Json& children = json["tree"]["children"];
    // JSON arrays count from 0: child 1 is Elements, its child 2 is Spiral and its child 4 is
    // Button.
    const Json& spiral = children[1]["children"][2]["record"];
    EXPECT_EQ(spiral["KPParamNoOfStillos"], 3);
    // The compiled record holds such names one array deeper; the loaded one is a plain list.
    EXPECT_EQ(spiral["comicPanel"], Json::array({"Comic01"}));
    const Json& button = children[1]["children"][4]["record"];
    EXPECT_EQ(button["forHero"], true);
    EXPECT_EQ(button["forBrother"], false);
    EXPECT_EQ(button["pathStartSprites"], Json::array({"Door"}));

    ASSERT_EQ(json["joints"].size(), 1u);
    EXPECT_EQ(json["joints"][0]["uniqueName"], "WedgeHinge");
    EXPECT_EQ(json["joints"][0]["spriteA"], "Wedge");
    EXPECT_EQ(json["joints"][0]["spriteB"], "Door");
    EXPECT_EQ(json["joints"][0]["hasPhysicsJoint"], true);
    // The compiled document holds a gravity of -10 on y; the loaded level has y pointing down, so
    // it shows as 10.
    EXPECT_EQ(json["gravity"], Json::array({0, 10}));
}

}  // namespace
