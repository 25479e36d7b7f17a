/*
 * Fills the holes of a template by evaluating each as an arithmetic expression for one frame. The
 * parser computes values while it reads, with one method per level of precedence: each calls the
 * next tighter level for its operands, and parentheses and function arguments lead back to the
 * loosest. All of them move one shared position through the text, and any error leaves as a
 * SourceError that quotes the expression.
 */
#include "frame_template.h"

#include "plist.h"
#include "source_error.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

namespace content {

namespace {

constexpr double pi = 3.14159265358979323846;

// Recursive descent over: comparison := sum (op sum)?, sum := product ((+|-) product)*,
// product := unary ((*|/|%) unary)*, unary := -unary | primary, primary := number | name | call | (comparison).
class Parser {
 public:
  Parser(const std::string& text, std::map<std::string, double> variables)
      : text_(text), variables_(std::move(variables)) {}

  double parse() {
    double value = comparison();
    skip();
    // Text left over after a complete expression is an error, so "2 3" does not pass as 2.
    if (pos_ != text_.size()) fail("unexpected \"" + text_.substr(pos_) + "\"");
    return value;
  }

 private:
  [[noreturn]] void fail(const std::string& why) { throw SourceError("in the expression \"" + text_ + "\": " + why); }

  void skip() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  // Moves past the token only on a match; otherwise just white space is skipped, so callers can
  // try one token after another.
  bool accept(const std::string& token) {
    skip();
    if (text_.compare(pos_, token.size(), token) != 0) return false;
    pos_ += token.size();
    return true;
  }

  double comparison() {
    // Comparisons give 1 or 0. Only one is read per level, so "1 < i < 3" fails on the second sign
    // unless parentheses are used.
    double left = sum();
    // Two-character operators first so that "<=" is not read as "<".
    if (accept("<=")) return left <= sum();
    if (accept(">=")) return left >= sum();
    if (accept("==")) return left == sum();
    if (accept("!=")) return left != sum();
    if (accept("<")) return left < sum();
    if (accept(">")) return left > sum();
    return left;
  }
  double sum() {
    // The loop works from left to right: 10 - 4 - 3 is 3, where recursion on the right-hand side
    // would give 9.
    double value = product();
    for (;;) {
      if (accept("+"))
        value += product();
      else if (accept("-"))
        value -= product();
      else
        return value;
    }
  }
  double product() {
    double value = unary();
    for (;;) {
      if (accept("*"))
        value *= unary();
      else if (accept("/")) {
        double divisor = unary();
        if (divisor == 0) fail("division by zero");
        value /= divisor;
      } else if (accept("%")) {
        double divisor = unary();
        if (divisor == 0) fail("division by zero");
        // The result takes the sign of the left operand: -1 % 3 is -1, not 2.
        value = std::fmod(value, divisor);
      } else
        return value;
    }
  }
  double unary() {
    if (accept("-")) return -unary();
    if (accept("+")) return unary();
    return primary();
  }
  double primary() {
    skip();
    if (accept("(")) {
      double value = comparison();
      if (!accept(")")) fail("missing )");
      return value;
    }
    if (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) {
      const char* begin = text_.c_str() + pos_;
      char* end = nullptr;
      double value = std::strtod(begin, &end);
      pos_ += static_cast<size_t>(end - begin);
      return value;
    }
    size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) ++pos_;
    std::string name = text_.substr(start, pos_ - start);
    if (name.empty()) fail("a number, name or ( is missing");
    // A name followed by a parenthesis, even after a space, is a function; otherwise it must be
    // one of the variables.
    if (!accept("(")) {
      auto found = variables_.find(name);
      if (found == variables_.end()) fail("unknown name \"" + name + "\"");
      return found->second;
    }
    std::vector<double> args;
    if (!accept(")")) {
      // Arguments are full expressions and are all computed before the call. This holds for "if"
      // too, so a division by zero in the branch not chosen still fails.
      do args.push_back(comparison());
      while (accept(","));
      if (!accept(")")) fail("missing ) after the arguments of " + name);
    }
    return call(name, args);
  }

  double call(const std::string& name, const std::vector<double>& a) {
    struct Function {
      size_t arity;
      std::function<double(const std::vector<double>&)> apply;
    };
    // Built once, on the first call. Angles are in degrees, so sin(90) is 1, and sqrt treats
    // negative input as 0 instead of giving NaN.
    static const std::map<std::string, Function> functions = {
        {"sin", {1, [](auto& a) { return std::sin(a[0] * pi / 180); }}},
        {"cos", {1, [](auto& a) { return std::cos(a[0] * pi / 180); }}},
        {"abs", {1, [](auto& a) { return std::abs(a[0]); }}},
        {"floor", {1, [](auto& a) { return std::floor(a[0]); }}},
        {"round", {1, [](auto& a) { return std::round(a[0]); }}},
        {"sqrt", {1, [](auto& a) { return std::sqrt(std::max(0.0, a[0])); }}},
        {"pow", {2, [](auto& a) { return std::pow(a[0], a[1]); }}},
        {"min", {2, [](auto& a) { return std::min(a[0], a[1]); }}},
        {"max", {2, [](auto& a) { return std::max(a[0], a[1]); }}},
        {"clamp", {3, [](auto& a) { return std::min(std::max(a[0], a[1]), a[2]); }}},
        {"lerp", {3, [](auto& a) { return a[0] + (a[1] - a[0]) * a[2]; }}},
        {"ramp",
         {3,
          [](auto& a) {
            // Rises from 0 to 1 between the second and third argument: ramp(3, 2, 6) is 0.25.
            // Swapped ends make it fall, and equal ends make it a step, which also avoids dividing
            // by zero.
            return a[2] == a[1] ? (a[0] >= a[2] ? 1.0 : 0.0)
                                : std::min(1.0, std::max(0.0, (a[0] - a[1]) / (a[2] - a[1])));
          }}},
        {"if", {3, [](auto& a) { return a[0] != 0 ? a[1] : a[2]; }}},
    };
    auto found = functions.find(name);
    if (found == functions.end()) fail("unknown function \"" + name + "\"");
    // The functions above index their arguments unchecked, so the count must be right before one
    // is applied.
    if (a.size() != found->second.arity) fail(name + " takes " + std::to_string(found->second.arity) + " arguments");
    return found->second.apply(a);
  }

  // Only a reference, so the expression text must outlive the parser.
  const std::string& text_;
  std::map<std::string, double> variables_;
  size_t pos_ = 0;
};

}  // namespace

double evaluateExpression(const std::string& expression, int frame, int frameCount) {
  // A single frame has no span to divide by and gets 0. With five frames, frame 2 gets 1/4.
  double t = frameCount > 1 ? double(frame - 1) / (frameCount - 1) : 0;
  return Parser(expression, {{"i", frame}, {"n", frameCount}, {"t", t}}).parse();
}

std::string expandTemplate(const std::string& text, int frame, int frameCount) {
  std::string out;
  size_t pos = 0;
  for (;;) {
    size_t open = text.find("${", pos);
    if (open == std::string::npos) break;
    // The first closing brace ends the hole, which is enough because expressions have no braces of
    // their own.
    size_t close = text.find('}', open);
    if (close == std::string::npos) throw SourceError("a ${ is not closed by }");
    out.append(text, pos, open - pos);
    // The offsets drop the two opening characters and the closing brace: in "a${i}b" open is 1 and
    // close is 4, which leaves the one character "i".
    double value = evaluateExpression(text.substr(open + 2, close - open - 2), frame, frameCount);
    // Six decimals are plenty for drawing and keep the text the same on every machine.
    out += formatNumber(std::round(value * 1e6) / 1e6);
    pos = close + 1;
  }
  // Copies what follows the last hole, or the whole text when there is none.
  out.append(text, pos, std::string::npos);
  return out;
}

}  // namespace content
