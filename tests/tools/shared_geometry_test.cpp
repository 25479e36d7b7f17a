// The pure pieces under the content tools: frame-template expressions, transforms and the
// split of outlines into convex physics polygons.
#include "bodies.h"
#include "convex_pieces.h"
#include "frame_template.h"
#include "source_error.h"
#include "svg_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace content;

namespace {

TEST(FrameTemplate, ExpressionsSeeTheFrameAndKnowTheirFunctions) {
    struct Case {
        const char* expression;
        int frame, count;
        double value;
    };
    const Case cases[] = {
        {"1 + 2 * 3", 1, 1, 7},        {"(1 + 2) * 3", 1, 1, 9},      {"-i + 10", 3, 5, 7},         {"10 % 4", 1, 1, 2},
        {"t", 1, 5, 0},                {"t", 5, 5, 1},                {"t", 3, 5, 0.5},             {"t", 1, 1, 0},
        {"n - i", 2, 9, 7},            {"lerp(4, 14, t)", 2, 3, 9},   {"ramp(i, 2, 4)", 3, 9, 0.5}, {"ramp(i, 2, 4)", 9, 9, 1},
        {"ramp(i, 2, 4)", 1, 9, 0},    {"if(i >= 3, 1, 2)", 3, 9, 1}, {"if(i < 3, 1, 2)", 3, 9, 2}, {"i == 2", 2, 3, 1},
        {"i != 2", 2, 3, 0},           {"sin(90)", 1, 1, 1},          {"cos(180)", 1, 1, -1},       {"clamp(12, 0, 10)", 1, 1, 10},
        {"min(3, max(1, 2))", 1, 1, 2}, {"pow(2, 10)", 1, 1, 1024},   {"floor(2.7) + round(2.5)", 1, 1, 5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(evaluateExpression(c.expression, c.frame, c.count), c.value, 1e-12) << c.expression << " at frame " << c.frame;
    }
}

TEST(FrameTemplate, BadExpressionsNameTheirFault) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 +", "a number, name or ( is missing"}, {"q * 2", "unknown name \"q\""},   {"wave(i)", "unknown function \"wave\""},
        {"min(1)", "min takes 2 arguments"},       {"1 / (i - 1)", "division by zero"}, {"(1 + 2", "missing )"},
        {"2 2", "unexpected"},
    };
    for (const auto& [expression, message] : cases) {
        try {
            evaluateExpression(expression, 1, 3);
            ADD_FAILURE() << expression << " was accepted";
        } catch (const SourceError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << expression << ": " << e.what();
        }
    }
}

TEST(FrameTemplate, FillsEveryHoleAndLeavesTheRestAsWritten) {
    EXPECT_EQ(expandTemplate("<circle r=\"${i * 2}\" opacity=\"${t}\"/> ${n}", 2, 3), "<circle r=\"4\" opacity=\"0.5\"/> 3");
    EXPECT_EQ(expandTemplate("no holes", 1, 1), "no holes");
    EXPECT_EQ(expandTemplate("${1 / 3}", 1, 1), "0.333333");
    EXPECT_THROW(expandTemplate("${i", 1, 1), SourceError);
}

TEST(Transforms, DecomposeIntoPositionAngleAndAnXFlip) {
    struct Case {
        const char* transform;
        double x, y, angle, scaleX, scaleY;
    };
    const Case cases[] = {
        {"translate(10 20)", 10, 20, 0, 1, 1},
        {"translate(10, 20) rotate(30)", 10, 20, 30, 1, 1},
        {"translate(5 5) scale(2 3)", 5, 5, 0, 2, 3},
        {"translate(160 170) scale(-1 1)", 160, 170, 0, -1, 1},
        {"scale(1 -1)", 0, 0, 180, -1, 1},  // a y mirror is an x mirror turned half round
        {"rotate(90 10 0)", 10, -10, 90, 1, 1},
        {"matrix(0 1 -1 0 7 8)", 7, 8, 90, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transform);
        Affine::Parts parts = parseTransform(c.transform).decompose();
        EXPECT_NEAR(parts.position.x, c.x, 1e-9);
        EXPECT_NEAR(parts.position.y, c.y, 1e-9);
        EXPECT_NEAR(parts.angle, c.angle, 1e-9);
        EXPECT_NEAR(parts.scaleX, c.scaleX, 1e-9);
        EXPECT_NEAR(parts.scaleY, c.scaleY, 1e-9);
    }
    // Rightmost first: the point is scaled, then moved.
    Point p = parseTransform("translate(10 0) scale(2)").apply({1, 1});
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 2);
}

TEST(Transforms, PathDataGivesStraightAndCurvedSegments) {
    auto subpaths = parsePathData("M 0 0 l 10 0 V 5 C 10 8, 5 10, 0 10 Q -5 5 0 0 z m 20 20 h 5");
    ASSERT_EQ(subpaths.size(), 2u);
    const auto& first = subpaths[0];
    EXPECT_TRUE(first.closed);
    ASSERT_EQ(first.segments.size(), 4u);
    EXPECT_TRUE(first.segments[0].straight);
    EXPECT_EQ(first.segments[1].end.y, 5);
    EXPECT_FALSE(first.segments[2].straight);
    EXPECT_EQ(first.segments[2].control1.y, 8);
    EXPECT_FALSE(first.segments[3].straight);  // the quadratic becomes a cubic
    EXPECT_NEAR(first.segments[3].control1.x, -10.0 / 3, 1e-12);
    EXPECT_EQ(subpaths[1].segments[0].start.x, 20);
    EXPECT_EQ(subpaths[1].segments[0].end.x, 25);
    EXPECT_THROW(parsePathData("M 0 0 A 5 5 0 0 1 10 0"), SourceError);
    EXPECT_THROW(parsePathData("L 1 1"), SourceError);
}

double area(const std::vector<Point>& p) {
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return twice / 2;
}

TEST(ConvexPieces, CoverTheOutlineWithSmallCounterClockwiseConvexPieces) {
    std::vector<Point> twelveGon;
    for (int k = 0; k < 12; ++k) twelveGon.push_back({10 * std::cos(k * M_PI / 6), 10 * std::sin(k * M_PI / 6)});
    struct Case {
        const char* shape;
        std::vector<Point> outline;
        size_t pieces;
    };
    const Case cases[] = {
        {"square, clockwise", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, 1},
        {"square with points on its edges", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 4}}, 1},
        {"L shape", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, 2},
        {"arrow head", {{0, 0}, {15, 20}, {30, 0}, {15, 8}}, 2},
        {"twelve corners", twelveGon, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        auto pieces = convexPieces(c.outline);
        EXPECT_EQ(pieces.size(), c.pieces);
        double total = 0;
        for (const auto& piece : pieces) {
            EXPECT_LE(piece.size(), maxPolygonCorners);
            EXPECT_GT(area(piece), 0);  // counter-clockwise in a y-up frame
            for (size_t i = 0; i < piece.size(); ++i) {
                const Point &a = piece[i], &b = piece[(i + 1) % piece.size()], &d = piece[(i + 2) % piece.size()];
                EXPECT_GE((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x), -1e-9);
            }
            total += area(piece);
        }
        EXPECT_NEAR(total, std::abs(area(c.outline)), 1e-9);
    }
    EXPECT_THROW(convexPieces({{0, 0}, {1, 1}, {2, 2}}), SourceError);
    EXPECT_THROW(convexPieces({{0, 0}, {1, 0}}), SourceError);
}

}  // namespace

namespace {

// Fixture corners of a shape written alone into an SVG, in the body frame with y up.
std::vector<std::vector<std::string>> fixtureCorners(const std::string& shape) {
    pugi::xml_document xml;
    xml.load_string(("<svg>" + shape + "</svg>").c_str());
    Plist fixture = fixtureFromShape(xml.document_element().first_child(), Affine{}, "F");
    std::vector<std::vector<std::string>> pieces;
    for (const Plist& piece : fixture.find("Fixture")->items()) {
        pieces.emplace_back();
        for (const Plist& corner : piece.items()) pieces.back().push_back(corner.text());
    }
    return pieces;
}

TEST(Bodies, StrokedShapesCollideWhereTheirStrokeIsDrawn) {
    // A line 4 wide from (0, 0) to (10, 0): a box from y -2 to 2 (written with y up).
    EXPECT_EQ(fixtureCorners("<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" stroke-width=\"4\"/>"),
              (std::vector<std::vector<std::string>>{{"{0, -2}", "{10, -2}", "{10, 2}", "{0, 2}"}}));
    // An unfilled rectangle is four boxes around its edges, not a solid block.
    EXPECT_EQ(fixtureCorners("<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" style=\"fill:none;stroke-width:2\"/>").size(), 4u);
    EXPECT_EQ(fixtureCorners("<path d=\"M0 0 L 10 0 L 10 10\" fill=\"none\"/>").size(), 2u);
    EXPECT_EQ(fixtureCorners("<polygon points=\"0,0 10,0 10,10\"/>").size(), 1u);  // filled: one solid piece
}

}  // namespace
