/*
 * Turns the "CustomClassInfo" part of a node description into a typed record. A name table picks
 * the factory for the class, and a property list for each record type pairs document keys with
 * member pointers. One generic routine, fill, walks that list and lets the type of each member
 * choose the dictionary getter. Adding a record type therefore takes a propertiesOf
 * specialization, a row in kClasses and an explicit instantiation, besides the struct itself.
 */
#include "loader/kp_custom_class.h"

#include <span>
#include <variant>

#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"

namespace {

// Ties a document key to the member it fills. The variant's alternative records the member's type,
// so no separate type tag is needed.
template <class Record>
struct Property {
  std::string_view key;
  std::variant<double Record::*, bool Record::*, std::string Record::*, KPNameList Record::*> field;
};

// The values sit one array deeper than the key: (("a", "b")) adds "a" and "b", while an outer
// array whose first element is not an array adds nothing. Values are appended, so filling the same
// record twice would repeat them. Containers inside the inner array are left out by
// insertObjectsInTable.
void readList(const KPDictionary& values, std::string_view key, KPNameList& list) {
  const KPArray* outer = values.arrayForKey(key);
  const KPArray* inner = outer ? outer->arrayAtIndex(1) : nullptr;
  if (!inner) return;
  std::vector<KPPlainValue> plain;
  inner->insertObjectsInTable(&plain);
  for (const auto& value : plain) list.push_back(kp_plainValueText(value));
}

template <class Record>
void fill(Record& record, const KPDictionary& values, std::span<const Property<Record>> properties) {
  for (const auto& property : properties) {
    // Skipping absent keys keeps the record's default and avoids the console line the typed
    // getters print. Keys in the document that the record does not declare are never looked at.
    if (!values.objectForKey(property.key)) continue;
    std::visit(
        [&](auto member) {
          auto& field = record.*member;
          using Field = std::decay_t<decltype(field)>;
          // The branches must be resolved at compile time: the lambda is instantiated for each
          // member type, and an ordinary if would also have to compile assigning a text to a
          // double.
          if constexpr (std::is_same_v<Field, double>)
            field = values.floatForKey(property.key);
          else if constexpr (std::is_same_v<Field, bool>)
            field = values.boolForKey(property.key);
          else if constexpr (std::is_same_v<Field, std::string>)
            field = values.stringForKey(property.key);
          else
            readList(values, property.key, field);
        },
        property.field);
  }
}

// The members belong to the KPTrapActions base, and their pointers convert to pointers into
// Record. That lets the records deriving from it share this one key list.
template <class Record>
std::vector<Property<Record>> trapActions() {
  return {{"forHero", &Record::forHero},
          {"forBrother", &Record::forBrother},
          {"setAutoRotation", &Record::setAutoRotation},
          {"pathStartSprites", &Record::pathStartSprites},
          {"pathPauseSprites", &Record::pathPauseSprites},
          {"resetTrapButtons", &Record::resetTrapButtons},
          {"setTrapButtons", &Record::setTrapButtons},
          {"laserStart", &Record::laserStart},
          {"laserStop", &Record::laserStop},
          {"turn180", &Record::turn180}};
}

// Both lists are taken by value, so the result is independent of the arguments.
template <class Record>
std::vector<Property<Record>> with(std::vector<Property<Record>> first, std::vector<Property<Record>> more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// Declared without a general body: a record type that lacks a specialization below fails at link
// time instead of silently loading nothing.
template <class Record>
const std::vector<Property<Record>>& propertiesOf();

template <>
const std::vector<Property<KPLevelParameter>>& propertiesOf() {
  using R = KPLevelParameter;
  // Built once, on first use, and kept for the rest of the run, so returning a reference is valid
  // and later records of this class reuse the list.
  static const auto properties = with<R>({{"KPParamNoOfStillos", &R::KPParamNoOfStillos},
                                          {"KPParamBrotherNoOfStillos", &R::KPParamBrotherNoOfStillos},
                                          {"KPParamStartLevelPhysicsOffscreen", &R::KPParamStartLevelPhysicsOffscreen},
                                          {"KPAutoRotation", &R::KPAutoRotation},
                                          {"comicPanel", &R::comicPanel},
                                          {"comicPanelAfter", &R::comicPanelAfter}},
                                         trapActions<R>());
  return properties;
}

template <>
const std::vector<Property<KPTrapButton>>& propertiesOf() {
  using R = KPTrapButton;
  // The shared actions plus the button's own flag.
  static const auto properties = with<R>(trapActions<R>(), {{"isPressed", &R::isPressed}});
  return properties;
}

template <>
const std::vector<Property<KPBarrelButton>>& propertiesOf() {
  static const auto properties = trapActions<KPBarrelButton>();
  return properties;
}

template <>
const std::vector<Property<KPLaserParameter>>& propertiesOf() {
  using R = KPLaserParameter;
  static const std::vector<Property<R>> properties{
      {"delayTime", &R::delayTime}, {"beamTime", &R::beamTime}, {"chargeTime", &R::chargeTime}};
  return properties;
}

template <>
const std::vector<Property<KPMassiveGhost>>& propertiesOf() {
  using R = KPMassiveGhost;
  // doRotation is a double despite its flag-like name, so it is read with floatForKey, unlike the
  // bool members around it.
  static const std::vector<Property<R>> properties{{"isGhost", &R::isGhost},
                                                   {"gravityOff", &R::gravityOff},
                                                   {"ghostSpeed", &R::ghostSpeed},
                                                   {"huntBrother", &R::huntBrother},
                                                   {"doRotation", &R::doRotation}};
  return properties;
}

template <>
const std::vector<Property<KPForceField>>& propertiesOf() {
  using R = KPForceField;
  static const std::vector<Property<R>> properties{{"speed", &R::speed}, {"magnetic", &R::magnetic}};
  return properties;
}

template <>
const std::vector<Property<KPTargetPortal>>& propertiesOf() {
  static const std::vector<Property<KPTargetPortal>> properties{{"portalSprite", &KPTargetPortal::portalSprite}};
  return properties;
}

template <>
const std::vector<Property<KPLiquidFun>>& propertiesOf() {
  using R = KPLiquidFun;
  // The two shape flags are read independently; nothing here makes them exclude each other or
  // checks them against the sizes.
  static const std::vector<Property<R>> properties{{"isBox", &R::isBox},
                                                   {"width", &R::width},
                                                   {"height", &R::height},
                                                   {"isCircle", &R::isCircle},
                                                   {"radius", &R::radius}};
  return properties;
}

// Each customClassInstance returns a pointer to its own record type. This wrapper converts it to
// the base pointer, giving all factories the one signature that ClassEntry can store.
template <class Record>
std::unique_ptr<KPCustomClass> make() {
  return Record::customClassInstance();
}

struct ClassEntry {
  std::string_view name;
  std::unique_ptr<KPCustomClass> (*make)();
};

// Names come from the records' own kClassName constants, so the table and className() cannot drift
// apart.
constexpr ClassEntry kClasses[] = {
    {KPLevelParameter::kClassName, make<KPLevelParameter>}, {KPTrapButton::kClassName, make<KPTrapButton>},
    {KPLaserParameter::kClassName, make<KPLaserParameter>}, {KPMassiveGhost::kClassName, make<KPMassiveGhost>},
    {KPForceField::kClassName, make<KPForceField>},         {KPTargetPortal::kClassName, make<KPTargetPortal>},
    {KPLiquidFun::kClassName, make<KPLiquidFun>},           {KPBarrelButton::kClassName, make<KPBarrelButton>},
};

}  // namespace

template <class Record>
void KPCustomClassOf<Record>::setPropertiesFromDictionary(const KPDictionary& representation) {
  const auto& properties = propertiesOf<Record>();
  // The downcast holds because each record derives from KPCustomClassOf of itself.
  fill(static_cast<Record&>(*this), representation, std::span<const Property<Record>>(properties));
}

// The body of setPropertiesFromDictionary is visible only in this file, so it has to be generated
// here for each record type that other files may use.
template struct KPCustomClassOf<KPLevelParameter>;
template struct KPCustomClassOf<KPTrapButton>;
template struct KPCustomClassOf<KPBarrelButton>;
template struct KPCustomClassOf<KPLaserParameter>;
template struct KPCustomClassOf<KPMassiveGhost>;
template struct KPCustomClassOf<KPForceField>;
template struct KPCustomClassOf<KPTargetPortal>;
template struct KPCustomClassOf<KPLiquidFun>;

// The match is exact and case-sensitive.
std::unique_ptr<KPCustomClass> kp_customClassInstanceWithName(std::string_view name) {
  for (const ClassEntry& entry : kClasses)
    if (entry.name == name) return entry.make();
  return nullptr;
}

// A missing class name or an unknown class gives an empty result, with className set only once a
// record exists. A known class without "ClassRepresentation" still gives a record, all at
// defaults. For example, "KPLaserParameter" with only delayTime 500 ends with delayTime 500 and
// beamTime and chargeTime 0.
KPAttachedClass kp_customClassFromDescription(const KPDictionary& description) {
  const KPDictionary* info = description.dictForKey("CustomClassInfo");
  if (!info || !info->objectForKey("ClassName")) return {};
  const std::string name = info->stringForKey("ClassName");
  KPAttachedClass attached{kp_customClassInstanceWithName(name), {}};
  if (!attached.record) return {};
  attached.className = name;
  if (const KPDictionary* representation = info->dictForKey("ClassRepresentation"))
    attached.record->setPropertiesFromDictionary(*representation);
  return attached;
}
