/*
 * Turns document text into geometry and numbers, and offers saturating conversions and small
 * vector math. The point, size and rectangle readers hand a list of literal separators to one
 * backtracking matcher, then convert each captured group by itself. A text of the wrong form gives
 * an all-zero result, while a group that is no number costs only its own coordinate. Nothing here
 * keeps state between calls.
 */
#include "loader/kp_helpers.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <span>
#include <vector>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Greedy match of "(lit0)(.*)(lit1)(.*)...(litN)" anywhere in the text, with the leftmost start
// and each group as long as the rest still matches. Writes the N groups.
bool matchGroups(std::string_view text, std::span<const std::string_view> literals, std::size_t literal,
                 std::size_t from, std::vector<std::string_view>& groups) {
  if (literal == literals.size()) return true;
  // The loop below stops at position 0 instead of calling rfind with 0 - 1, which wraps to npos
  // and would search the whole text again.
  const std::string_view next = literals[literal];
  // Longest group first: try the separator's last occurrence, then earlier ones.
  for (std::size_t at = text.rfind(next); at != std::string_view::npos && at >= from;
       at = at == 0 ? std::string_view::npos : text.rfind(next, at - 1)) {
    // Groups are overwritten on each retry, so they count only once the whole match succeeds. "{1,
    // 2, 3}" read as a point gives the groups "1, 2" and "3", hence (0, 3).
    groups[literal - 1] = text.substr(from, at - from);
    if (matchGroups(text, literals, literal + 1, at + next.size(), groups)) return true;
  }
  return false;
}

bool matchForm(std::string_view text, std::span<const std::string_view> literals,
               std::vector<std::string_view>& groups) {
  groups.assign(literals.size() - 1, {});
  // A failed start moves on to the next opening literal, so leading text is skipped: "x{1, 2}"
  // still matches.
  for (std::size_t start = text.find(literals[0]); start != std::string_view::npos;
       start = text.find(literals[0], start + 1)) {
    if (matchGroups(text, literals, 1, start + literals[0].size(), groups)) return true;
  }
  return false;
}

double numberOrZero(std::string_view text) { return kp_numberValue(text).value_or(0); }

bool twoParts(std::string_view text, double& a, double& b) {
  static constexpr std::string_view form[] = {"{", ", ", "}"};
  std::vector<std::string_view> parts;
  if (!matchForm(text, form, parts)) return false;
  a = numberOrZero(parts[0]);
  b = numberOrZero(parts[1]);
  return true;
}

}  // namespace

KPPoint kp_pointFromString(std::string_view text) {
  KPPoint p;
  if (!twoParts(text, p.x, p.y)) return {};
  return p;
}

KPSize kp_sizeFromString(std::string_view text) {
  KPSize s;
  if (!twoParts(text, s.width, s.height)) return {};
  return s;
}

KPRect kp_rectFromString(std::string_view text) {
  static constexpr std::string_view form[] = {"{{", ", ", "}, {", ", ", "}}"};
  std::vector<std::string_view> parts;
  if (!matchForm(text, form, parts)) return {};
  return {{numberOrZero(parts[0]), numberOrZero(parts[1])}, {numberOrZero(parts[2]), numberOrZero(parts[3])}};
}

std::optional<std::string> kp_valueForField(std::string_view line) {
  const std::size_t open = line.find('>');
  const std::size_t close = line.rfind("</");
  // With ">" at 5 and "</" at 9, the three characters from 6 on are taken. An empty element gives
  // an empty string, while a lone closing tag has its "</" before the ">" and gives nothing.
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
  return std::string(line.substr(open + 1, close - open - 1));
}

std::optional<double> kp_numberValue(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  // from_chars takes no leading plus, so the sign is stripped here and put back at the end; a
  // second sign then fails the digit check.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Only plain decimal forms: digits with an optional fraction and exponent.
  std::size_t i = 0, digits = 0;
  auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  while (isDigit(i)) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (isDigit(i)) ++i, ++digits;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." and "inf" do not.
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (!isDigit(e)) return std::nullopt;
    while (isDigit(e)) ++e;
    i = e;
  }
  if (i != text.size()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports 1e999 and 1e-999 with the same error, so strtod tells them apart: the first
  // gives nothing, the second 0.
  if (error == std::errc::result_out_of_range) {
    // Overflow is not a usable number; underflow is just zero.
    if (std::isinf(std::strtod(std::string(text).c_str(), nullptr))) return std::nullopt;
    value = 0;
  } else if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

double kp_toInt(double x) { return std::trunc(x); }

int kp_clampToInt(double x) {
  // NaN fails both range tests below, and casting it to int is undefined, so it must be caught
  // first. -3.9 gives -3.
  if (std::isnan(x)) return 0;
  if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(x);
}

float kp_toFloat(double x) {
  if (std::isnan(x)) return 0;
  return static_cast<float>(std::clamp(x, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

bool kp_isUsableLength(double x) { return std::isfinite(x) && std::abs(x) <= kKPLargestLength; }

KPPoint kp_Sub(KPPoint a, KPPoint b) { return {a.x - b.x, a.y - b.y}; }
double kp_Dot(KPPoint a, KPPoint b) { return a.x * b.x + a.y * b.y; }
double kp_LengthSQ(KPPoint a) { return kp_Dot(a, a); }
double kp_Length(KPPoint a) { return std::sqrt(kp_LengthSQ(a)); }
double kp_Distance(KPPoint a, KPPoint b) { return kp_Length(kp_Sub(a, b)); }

KPQuad kp_quadFromSize(double w, double h) { return {{-w / 2, h / 2, -w / 2, -h / 2, w / 2, -h / 2, w / 2, h / 2}}; }
