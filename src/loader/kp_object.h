// kp_object: one value of a property-list document and the tag it came from.
// The type code records the tag; the content may be missing altogether (a line without value
// text, or number text that is not a number). Typed getters compare the code with the one they
// expect, print one console line when it differs, and answer from the content all the same.
// Numbers from <integer> and <real> are both kept as doubles.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <variant>

class KPDictionary;
class KPArray;

enum KP_OBJECT_TYPE {
  INT_TYPE = 0,
  FLOAT_TYPE = 1,
  BOOL_TYPE = 2,
  STRING_TYPE = 3,
  KP_DICT_TYPE = 4,
  KP_ARRAY_TYPE = 5,
  KP_VOID_TYPE = 6,
};

// A value that is not a container: what plain tables and lists receive.
using KPPlainValue = std::variant<double, bool, std::string>;

class KPObject {
 public:
  using Content =
      std::variant<std::monostate, double, bool, std::string, std::unique_ptr<KPDictionary>, std::unique_ptr<KPArray>>;

  KPObject(Content value, KP_OBJECT_TYPE type);
  ~KPObject();
  KPObject(const KPObject&) = delete;
  KPObject& operator=(const KPObject&) = delete;

  static std::unique_ptr<KPObject> init(Content value, KP_OBJECT_TYPE type);
  // Deep: nested containers are copied too.
  std::unique_ptr<KPObject> copy() const;

  KP_OBJECT_TYPE type() const { return type_; }
  const Content& content() const { return value_; }
  bool hasContent() const;
  bool isContainer() const;

  KPDictionary* dictValue() const;
  KPArray* arrayValue() const;
  // A number answers as its shortest text, a flag as "true" or "false"; no content as "".
  std::string stringValue() const;
  // Numbers, and texts holding a number; 0 otherwise.
  double floatValue() const;
  // A number answers whether it is non-zero, a text whether it is non-empty.
  bool boolValue() const;
  // Silent whatever the code; truncated toward zero, 0 when the content is not numeric.
  int intValue() const;
  // The number the content converts to, if any (numbers and numeric texts).
  std::optional<double> numberValue() const;
  // The content as a plain value; nothing for containers and missing content.
  std::optional<KPPlainValue> plainValue() const;

  void release();

 private:
  void expect(KP_OBJECT_TYPE expected, const char* what) const;

  Content value_;
  KP_OBJECT_TYPE type_;
};

// Shortest decimal text that reads back as the same number ("7", "0.5", "-1e+20").
std::string kp_numberText(double value);
// The plain value as text, the way stringValue answers.
std::string kp_plainValueText(const KPPlainValue& value);
