/*
 * Turns SVG attribute text into numbers, matrices and point lists. NumberScanner does the
 * low-level reading for number lists and path data; parsePathData reduces each supported command
 * to straight or cubic segments, and shapeOutlines and shapeCentreLines flatten those into points.
 * Shape points stay in the element's own units, and transformToDocument supplies the matrix that
 * carries them to the document. Malformed input throws SourceError with the offending text in the
 * message.
 */
#include "svg_geometry.h"

#include "source_error.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace content {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int curveSteps = 8;     // straight pieces per curve when an outline is flattened
constexpr int ellipseSteps = 16;  // corners of an ellipse outline

// Reads numbers the way SVG attributes write them: blanks or commas between, signs and
// exponents allowed, "1.5.5" meaning 1.5 and .5.
class NumberScanner {
 public:
  explicit NumberScanner(const std::string& text) : text_(text) {}

  void skipSeparators() {
    while (pos_ < text_.size() && (std::isspace(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == ',')) ++pos_;
  }
  bool atEnd() {
    skipSeparators();
    return pos_ >= text_.size();
  }
  // Looks at the first character only. Letters, e included, are not number starts, which is how
  // path commands are told from coordinates.
  bool atNumber() {
    skipSeparators();
    if (pos_ >= text_.size()) return false;
    char c = text_[pos_];
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
  }
  char peek() {
    skipSeparators();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  // Does no bounds check or skipping; call atEnd first and go on only when it returns false.
  char take() { return text_[pos_++]; }
  double number(const std::string& what) {
    skipSeparators();
    const char* begin = text_.c_str() + pos_;
    char* end = nullptr;
    // strtod stops at the first character that cannot continue the number, so 10-5 yields 10 and
    // the next call starts at the minus sign.
    double value = std::strtod(begin, &end);
    if (end == begin) throw SourceError("bad number in " + what + ": \"" + text_ + "\"");
    pos_ += static_cast<size_t>(end - begin);
    return value;
  }

 private:
  // A reference, so the scanned string must outlive the scanner.
  const std::string& text_;
  size_t pos_ = 0;
};

// The fallback covers a missing attribute only. One that is present but malformed, such as 10px,
// throws.
double attributeNumber(const pugi::xml_node& element, const char* name, double fallback = 0) {
  auto attribute = element.attribute(name);
  if (!attribute) return fallback;
  return parseNumber(attribute.value(), std::string(element.name()) + " " + name);
}

// Appends everything but the start point, so the caller puts the first start in and chained
// segments do not repeat their joints.
void flatten(const Segment& s, std::vector<Point>& out) {
  if (s.straight) {
    out.push_back(s.end);
    return;
  }
  // The last step has t = 1 and u = 0, which lands exactly on s.end. Halfway, at k = 4, the four
  // points weigh 1/8, 3/8, 3/8 and 1/8.
  for (int k = 1; k <= curveSteps; ++k) {
    double t = double(k) / curveSteps, u = 1 - t;
    out.push_back(
        {u * u * u * s.start.x + 3 * t * u * u * s.control1.x + 3 * t * t * u * s.control2.x + t * t * t * s.end.x,
         u * u * u * s.start.y + 3 * t * u * u * s.control1.y + 3 * t * t * u * s.control2.y + t * t * t * s.end.y});
  }
}

// Corners lie on the curve, 22.5 degrees apart, starting at (cx + rx, cy). The first is not
// repeated at the end.
std::vector<Point> ellipse(double cx, double cy, double rx, double ry) {
  std::vector<Point> points;
  for (int k = 0; k < ellipseSteps; ++k) {
    double angle = 2 * pi * k / ellipseSteps;
    points.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
  }
  return points;
}

}  // namespace

// This is the matrix product o times this, so the order matters. Scaling by 2 and then moving by
// 10 takes x = 1 to 12; moving first and scaling afterwards takes it to 22.
Affine Affine::then(const Affine& o) const {
  return {o.a * a + o.c * b, o.b * a + o.d * b,       o.a * c + o.c * d,
          o.b * c + o.d * d, o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
}

Affine::Parts Affine::decompose() const {
  Parts parts;
  parts.position = {e, f};
  // The determinant divided by the x scale gives a y scale whose sign shows a mirror. Skew has no
  // field in Parts and is lost. A zero x scale would divide by zero, so the y scale is set to 0
  // there.
  double det = a * d - b * c;
  double sx = std::hypot(a, b);
  parts.scaleY = sx == 0 ? 0 : det / sx;
  parts.scaleX = sx;
  parts.angle = std::atan2(b, a) * 180 / pi;
  // A mirror shows as a negative y scale here; documents flip on x, so turn it into an x flip
  // and half a turn (scale (-1, 1) equals scale (1, -1) turned by 180 degrees).
  if (parts.scaleY < 0) {
    // Example: matrix(-1 0 0 1 0 0) arrives with scaleX 1, scaleY -1 and angle 180. It leaves as
    // scaleX -1, scaleY 1 and angle 360, which the loops below bring to 0; they keep angles above
    // -180 and up to 180.
    parts.scaleY = -parts.scaleY;
    parts.scaleX = -parts.scaleX;
    parts.angle += 180;
  }
  while (parts.angle > 180) parts.angle -= 360;
  while (parts.angle <= -180) parts.angle += 360;
  // Removes rounding residue from the trigonometry, so an unrotated element gets a plain 0.
  if (std::abs(parts.angle) < 1e-9) parts.angle = 0;
  return parts;
}

// Empty text gives the identity. For translate(10) scale(2), x = 1 is doubled first and then
// moved, giving 12.
Affine parseTransform(const std::string& text) {
  Affine result;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && (std::isspace(static_cast<unsigned char>(text[pos])) || text[pos] == ',')) ++pos;
    if (pos >= text.size()) break;
    // Both searches start at pos, so a closing bracket ahead of the opening one is caught as an
    // error below.
    size_t open = text.find('(', pos), close = text.find(')', pos);
    if (open == std::string::npos || close == std::string::npos || close < open) {
      throw SourceError("bad transform \"" + text + "\"");
    }
    std::string name = text.substr(pos, open - pos);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    std::vector<double> v = parseNumberList(text.substr(open + 1, close - open - 1), "transform " + name);
    auto need = [&](size_t lo, size_t hi) {
      if (v.size() < lo || v.size() > hi) throw SourceError("bad transform \"" + text + "\"");
    };
    Affine step;
    if (name == "matrix") {
      need(6, 6);
      step = {v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (name == "translate") {
      need(1, 2);
      step.e = v[0];
      step.f = v.size() > 1 ? v[1] : 0;
    } else if (name == "scale") {
      need(1, 2);
      step.a = v[0];
      step.d = v.size() > 1 ? v[1] : v[0];
    } else if (name == "rotate") {
      need(1, 3);
      // The range check above lets two values through, but a rotation centre needs both
      // coordinates; this call always throws here.
      if (v.size() == 2) need(3, 3);
      double r = v[0] * pi / 180, cs = std::cos(r), sn = std::sin(r);
      step = {cs, sn, -sn, cs, 0, 0};
      if (v.size() == 3) {
        // Moves the centre to the origin, turns, and moves back. With rotate(90 10 0) the point
        // (10, 0) stays put and (11, 0) goes to (10, 1).
        Affine to{1, 0, 0, 1, -v[1], -v[2]}, back{1, 0, 0, 1, v[1], v[2]};
        step = to.then(step).then(back);
      }
    } else if (name == "skewX") {
      need(1, 1);
      step.c = std::tan(v[0] * pi / 180);
    } else if (name == "skewY") {
      need(1, 1);
      step.b = std::tan(v[0] * pi / 180);
    } else {
      throw SourceError("unknown transform \"" + name + "\"");
    }
    // In a transform list the rightmost one applies first.
    result = step.then(result);
    pos = close + 1;
  }
  return result;
}

Affine transformToDocument(const pugi::xml_node& element) {
  Affine total;
  // Walks from the element outwards, so each ancestor's transform applies after those inside it.
  // The document node above the root is not an element and ends the loop.
  for (pugi::xml_node node = element; node && node.type() == pugi::node_element; node = node.parent()) {
    if (auto attribute = node.attribute("transform")) total = total.then(parseTransform(attribute.value()));
  }
  return total;
}

std::vector<Subpath> parsePathData(const std::string& d) {
  std::vector<Subpath> subpaths;
  NumberScanner scan(d);
  // current is the pen, start is where the open subpath began and Z returns to, and lastControl is
  // the second control point of the latest curve. The pen begins at (0, 0), so a leading relative
  // m acts like an absolute one.
  Point current, start, lastControl;
  char command = 0, previous = 0;
  auto ensureSubpath = [&]() {
    if (subpaths.empty()) throw SourceError("path data must start with M: \"" + d + "\"");
  };
  while (!scan.atEnd()) {
    // A number where a command could stand repeats the last command, so in M 0 0 10 0 20 0 the
    // last two pairs both become lines.
    if (!scan.atNumber()) {
      command = scan.take();
    } else if (command == 0) {
      throw SourceError("path data must start with M: \"" + d + "\"");
    }
    const bool relative = std::islower(static_cast<unsigned char>(command));
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    // Relative points count from current, which moves only when a segment is added. All points of
    // one relative curve are therefore measured from that curve's start.
    auto readPoint = [&]() {
      double x = scan.number("path data"), y = scan.number("path data");
      return relative ? Point{current.x + x, current.y + y} : Point{x, y};
    };
    auto addLine = [&](Point to) {
      ensureSubpath();
      subpaths.back().segments.push_back({current, current, to, to, true});
      current = to;
    };
    auto addCubic = [&](Point c1, Point c2, Point to) {
      ensureSubpath();
      subpaths.back().segments.push_back({current, c1, c2, to, false});
      lastControl = c2;
      current = to;
    };
    switch (upper) {
      case 'M':
        current = readPoint();
        start = current;
        subpaths.push_back({});
        command = relative ? 'l' : 'L';  // further pairs are line-tos
        break;
      case 'L':
        addLine(readPoint());
        break;
      case 'H': {
        double x = scan.number("path data");
        addLine({relative ? current.x + x : x, current.y});
        break;
      }
      case 'V': {
        double y = scan.number("path data");
        addLine({current.x, relative ? current.y + y : y});
        break;
      }
      case 'C': {
        Point c1 = readPoint(), c2 = readPoint(), to = readPoint();
        addCubic(c1, c2, to);
        break;
      }
      case 'S': {
        char p = static_cast<char>(std::toupper(static_cast<unsigned char>(previous)));
        // Mirrors the previous second control point through the pen: with the pen at (10, 0) and
        // lastControl (8, 4) the new one is (12, -4). After anything but C or S, lastControl is
        // stale, so the pen itself is used.
        Point c1 =
            (p == 'C' || p == 'S') ? Point{2 * current.x - lastControl.x, 2 * current.y - lastControl.y} : current;
        Point c2 = readPoint(), to = readPoint();
        addCubic(c1, c2, to);
        break;
      }
      case 'Q': {
        Point q = readPoint(), to = readPoint();
        Point from = current;
        // Raises the quadratic to an equal cubic by going two thirds of the way from each end to
        // q. From (0, 0) to (6, 0) with q at (3, 3), the control points are (2, 2) and (4, 2).
        addCubic({from.x + 2.0 / 3 * (q.x - from.x), from.y + 2.0 / 3 * (q.y - from.y)},
                 {to.x + 2.0 / 3 * (q.x - to.x), to.y + 2.0 / 3 * (q.y - to.y)}, to);
        break;
      }
      case 'Z':
        ensureSubpath();
        // The closing line is added only when the pen is elsewhere, which avoids a zero-length
        // segment.
        if (current.x != start.x || current.y != start.y) addLine(start);
        subpaths.back().closed = true;
        current = start;
        break;
      case 'A':
        throw SourceError("arcs in path data are not supported (turn them into curves): \"" + d + "\"");
      default:
        // The smooth quadratic T has no case above and is refused here as well.
        throw SourceError(std::string("unknown path command '") + command + "' in \"" + d + "\"");
    }
    // command was changed to a line-to after M, so the M is recorded separately.
    previous = upper == 'M' ? 'M' : command;
    // Z takes no numbers and cannot repeat; clearing the command makes a number straight after it
    // throw.
    if (upper == 'Z') command = 0;
  }
  return subpaths;
}

namespace {

// A presentation property from the attribute or from the style text ("fill:none;stroke-width:2").
std::string property(const pugi::xml_node& element, const std::string& name) {
  if (auto attribute = element.attribute(name.c_str())) return attribute.value();
  std::string style = element.attribute("style").value();
  for (size_t pos = 0; pos < style.size();) {
    size_t end = style.find(';', pos);
    // The last declaration may lack its semicolon.
    if (end == std::string::npos) end = style.size();
    std::string item = style.substr(pos, end - pos);
    size_t colon = item.find(':');
    if (colon != std::string::npos) {
      auto trim = [](std::string t) {
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.erase(t.begin());
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
        return t;
      };
      if (trim(item.substr(0, colon)) == name) return trim(item.substr(colon + 1));
    }
    pos = end + 1;
  }
  return "";
}

}  // namespace

bool isStrokeOnly(const pugi::xml_node& element) {
  return std::strcmp(element.name(), "line") == 0 || property(element, "fill") == "none";
}

// A missing width counts as 1, the SVG default. 2px gives 2, while other units reach parseNumber
// and throw.
double strokeWidth(const pugi::xml_node& element) {
  std::string width = property(element, "stroke-width");
  if (width.size() > 2 && width.compare(width.size() - 2, 2, "px") == 0) width.resize(width.size() - 2);
  return width.empty() ? 1 : parseNumber(width, std::string(element.name()) + " stroke-width");
}

std::vector<Polyline> shapeCentreLines(const pugi::xml_node& element) {
  const std::string name = element.name();
  if (name == "line") {
    return {{{{attributeNumber(element, "x1"), attributeNumber(element, "y1")},
              {attributeNumber(element, "x2"), attributeNumber(element, "y2")}},
             false}};
  }
  // shapeOutlines returns exactly one list for a polyline, even when it holds no points, so
  // front() has an element to return.
  if (name == "polyline") return {{shapeOutlines(element).front(), false}};  // its stroke does not close
  if (name == "path") {
    std::vector<Polyline> lines;
    for (const Subpath& subpath : parsePathData(element.attribute("d").value())) {
      if (subpath.segments.empty()) continue;
      Polyline line{{subpath.segments.front().start}, subpath.closed};
      for (const Segment& s : subpath.segments) flatten(s, line.points);
      // Z brings the line back to its first point; the copy is dropped because the closed flag
      // already stands for that joint.
      if (line.closed && line.points.size() > 1) line.points.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  std::vector<Polyline> lines;
  // Rect, circle, ellipse and polygon arrive here, and their stroke follows the outline. Unknown
  // elements produce an empty result.
  for (auto& outline : shapeOutlines(element)) lines.push_back({outline, true});
  return lines;
}

bool isShapeElement(const pugi::xml_node& element) {
  // Keep in step with the names handled by shapeOutlines; line is extra, having a centre line but
  // no outline.
  static const char* names[] = {"rect", "circle", "ellipse", "polygon", "polyline", "path", "line"};
  for (const char* name : names) {
    if (std::strcmp(element.name(), name) == 0) return true;
  }
  return false;
}

std::vector<std::vector<Point>> shapeOutlines(const pugi::xml_node& element) {
  const std::string name = element.name();
  if (name == "rect") {
    double x = attributeNumber(element, "x"), y = attributeNumber(element, "y");
    double w = attributeNumber(element, "width"), h = attributeNumber(element, "height");
    return {{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
  }
  if (name == "circle") {
    double r = attributeNumber(element, "r");
    return {ellipse(attributeNumber(element, "cx"), attributeNumber(element, "cy"), r, r)};
  }
  if (name == "ellipse") {
    return {ellipse(attributeNumber(element, "cx"), attributeNumber(element, "cy"), attributeNumber(element, "rx"),
                    attributeNumber(element, "ry"))};
  }
  if (name == "polygon" || name == "polyline") {
    std::vector<double> v = parseNumberList(element.attribute("points").value(), name + " points");
    std::vector<Point> points;
    // A last number without a partner is ignored, so 0 0 5 5 9 gives two points.
    for (size_t k = 0; k + 1 < v.size(); k += 2) points.push_back({v[k], v[k + 1]});
    return {points};
  }
  if (name == "path") {
    std::vector<std::vector<Point>> outlines;
    for (const Subpath& subpath : parsePathData(element.attribute("d").value())) {
      if (subpath.segments.empty()) continue;
      std::vector<Point> points{subpath.segments.front().start};
      for (const Segment& s : subpath.segments) flatten(s, points);
      // Tests the points rather than the closed flag, so a path drawn back to its start without Z
      // loses the repeated point too. Open paths are kept, as an outline is taken as closed
      // anyway.
      if (points.size() > 1 && points.front().x == points.back().x && points.front().y == points.back().y)
        points.pop_back();
      outlines.push_back(points);
    }
    return outlines;
  }
  return {};
}

// Empty or blank text gives an empty list, not an error.
std::vector<double> parseNumberList(const std::string& text, const std::string& what) {
  std::vector<double> values;
  NumberScanner scan(text);
  while (!scan.atEnd()) values.push_back(scan.number(what));
  return values;
}

// Empty text and several numbers are both refused here; trailing letters already fail in the
// scanner.
double parseNumber(const std::string& text, const std::string& what) {
  std::vector<double> values = parseNumberList(text, what);
  if (values.size() != 1) throw SourceError(what + " must be one number, not \"" + text + "\"");
  return values[0];
}

// The match is exact: capitals, surrounding blanks and empty text throw.
bool parseFlag(const std::string& text, const std::string& what) {
  if (text == "true" || text == "1" || text == "yes") return true;
  if (text == "false" || text == "0" || text == "no") return false;
  throw SourceError(what + " must be true or false, not \"" + text + "\"");
}

}  // namespace content
