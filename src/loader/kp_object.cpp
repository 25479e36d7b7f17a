/*
 * Holds one document value together with the code of its tag, and converts the content on request.
 * The typed getters first report a code that differs from theirs, then answer from whatever the
 * content is, so a mismatch costs a console line but not the result. The float and integer getters
 * share one number conversion, and the string getter goes through the plain value.
 */
#include "loader/kp_object.h"

#include <charconv>
#include <cmath>

#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "loader/kp_helpers.h"
#include "platform/runtime/console.h"

KPObject::KPObject(Content value, KP_OBJECT_TYPE type) : value_(std::move(value)), type_(type) {}

// Defined here because the header only forward-declares KPDictionary and KPArray, and deleting
// through their unique_ptr needs the full types.
KPObject::~KPObject() = default;

std::unique_ptr<KPObject> KPObject::init(Content value, KP_OBJECT_TYPE type) {
  return std::make_unique<KPObject>(std::move(value), type);
}

std::unique_ptr<KPObject> KPObject::copy() const {
  Content content = std::visit(
      [](const auto& v) -> Content {
        using V = std::decay_t<decltype(v)>;
        // A unique_ptr cannot be copied, so containers are rebuilt. A null one becomes empty
        // content, which hasContent() treats the same, and the type code is kept.
        if constexpr (std::is_same_v<V, std::unique_ptr<KPDictionary>>)
          return v ? Content(KPDictionary::initWithDictionary(v.get())) : Content();
        else if constexpr (std::is_same_v<V, std::unique_ptr<KPArray>>)
          return v ? Content(KPArray::initWithArray(v.get())) : Content();
        else
          return v;
      },
      value_);
  return init(std::move(content), type_);
}

bool KPObject::hasContent() const {
  if (const auto* dict = std::get_if<std::unique_ptr<KPDictionary>>(&value_)) return *dict != nullptr;
  if (const auto* array = std::get_if<std::unique_ptr<KPArray>>(&value_)) return *array != nullptr;
  return !std::holds_alternative<std::monostate>(value_);
}

bool KPObject::isContainer() const {
  return hasContent() && (std::holds_alternative<std::unique_ptr<KPDictionary>>(value_) ||
                          std::holds_alternative<std::unique_ptr<KPArray>>(value_));
}

void KPObject::expect(KP_OBJECT_TYPE expected, const char* what) const {
  if (type_ != expected)
    platform::console(std::string("ERROR! Object is not a ") + what + ". It is a " + std::to_string(type_));
}

KPDictionary* KPObject::dictValue() const {
  expect(KP_DICT_TYPE, "dictionary");
  const auto* dict = std::get_if<std::unique_ptr<KPDictionary>>(&value_);
  return dict ? dict->get() : nullptr;
}

KPArray* KPObject::arrayValue() const {
  expect(KP_ARRAY_TYPE, "array");
  const auto* array = std::get_if<std::unique_ptr<KPArray>>(&value_);
  return array ? array->get() : nullptr;
}

std::string KPObject::stringValue() const {
  expect(STRING_TYPE, "string");
  const auto plain = plainValue();
  return plain ? kp_plainValueText(*plain) : std::string();
}

double KPObject::floatValue() const {
  // An INT_TYPE object prints the console line here, although its number is still returned.
  expect(FLOAT_TYPE, "float");
  return numberValue().value_or(0);
}

bool KPObject::boolValue() const {
  expect(BOOL_TYPE, "bool");
  if (const bool* flag = std::get_if<bool>(&value_)) return *flag;
  if (const double* number = std::get_if<double>(&value_)) return *number != 0;
  // A text counts by its length, not its meaning: "false" and "0" both give true.
  if (const std::string* text = std::get_if<std::string>(&value_)) return !text->empty();
  return isContainer();
}

// The text "12.9" gives 12 and 1e20 gives INT_MAX; a flag is not numeric here and gives 0.
int KPObject::intValue() const { return kp_clampToInt(numberValue().value_or(0)); }

std::optional<double> KPObject::numberValue() const {
  if (const double* number = std::get_if<double>(&value_)) return *number;
  if (const std::string* text = std::get_if<std::string>(&value_)) return kp_numberValue(*text);
  return std::nullopt;
}

std::optional<KPPlainValue> KPObject::plainValue() const {
  if (const double* number = std::get_if<double>(&value_)) return *number;
  if (const bool* flag = std::get_if<bool>(&value_)) return *flag;
  if (const std::string* text = std::get_if<std::string>(&value_)) return *text;
  return std::nullopt;
}

// The type code stays. A container held here is destroyed, so pointers obtained from dictValue()
// or arrayValue() end with it.
void KPObject::release() { value_ = std::monostate{}; }

std::string kp_numberText(double value) {
  // Without this, to_chars would write negative zero as "-0".
  if (value == 0) return "0";  // also for -0
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string kp_plainValueText(const KPPlainValue& value) {
  if (const double* number = std::get_if<double>(&value)) return kp_numberText(*number);
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  return std::get<std::string>(value);
}
