// kp_helpers: the text forms documents write geometry in, and a few small geometry helpers.
// A point or size is "{a, b}" and a rectangle "{{x, y}, {w, h}}": the braces and the ", "
// separator (comma and exactly one blank) are the form. Matching is greedy, like the editor's
// own reader: the first part of a point runs to the last ", " before the closing "}". A part
// that is not a number leaves that coordinate 0, and a text that does not match gives zeros.
// Numbers are plain decimal text (sign, fraction, exponent, surrounding blanks ignored).
#pragma once
#include <optional>
#include <string>
#include <string_view>

struct KPPoint {
  double x = 0, y = 0;
  bool operator==(const KPPoint&) const = default;
};

struct KPSize {
  double width = 0, height = 0;
  bool operator==(const KPSize&) const = default;
};

struct KPRect {
  KPPoint origin;
  KPSize size;
  bool operator==(const KPRect&) const = default;
};

KPPoint kp_pointFromString(std::string_view text);
KPSize kp_sizeFromString(std::string_view text);
KPRect kp_rectFromString(std::string_view text);

// The characters between the first ">" and the last "</" of a document line, untouched (no
// entity decoding); nothing when no "</" follows a ">".
std::optional<std::string> kp_valueForField(std::string_view line);
// Decimal text to number; nothing for text that is not a finite decimal number.
std::optional<double> kp_numberValue(std::string_view text);

// Truncation toward zero.
double kp_toInt(double x);
// Truncation toward zero into an int, saturating at the int range; NaN gives 0.
int kp_clampToInt(double x);

// A document number as a float, saturating at the float range (documents may hold any double).
float kp_toFloat(double x);

// Lengths and positions a document may use; anything larger (or not finite) is a broken or
// hostile document, which would turn a body's mass and position into infinities and NaN.
constexpr double kKPLargestLength = 1e6;
bool kp_isUsableLength(double x);

KPPoint kp_Sub(KPPoint a, KPPoint b);
double kp_Dot(KPPoint a, KPPoint b);
double kp_LengthSQ(KPPoint a);
double kp_Length(KPPoint a);
double kp_Distance(KPPoint a, KPPoint b);

// Corners of a w by h box centred on the origin: (-w/2, h/2), (-w/2, -h/2), (w/2, -h/2), (w/2, h/2).
struct KPQuad {
  double values[8];
};
KPQuad kp_quadFromSize(double w, double h);
