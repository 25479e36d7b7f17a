// kp_custom_class: the element property records a document can attach to a node.
// A node description's "CustomClassInfo" names one of eight classes ("ClassName") and gives
// its property values ("ClassRepresentation"). Each record starts with every property at its
// default (0, false, "", an empty list of its own) and takes only the keys it declares: a
// number through floatForKey, a flag through boolForKey, a text through stringForKey, and a
// list from the first element of the key's array (the editor nests list values one deeper).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KPDictionary;

struct KPCustomClass {
  virtual ~KPCustomClass() = default;
  virtual std::string_view className() const = 0;
  virtual void setPropertiesFromDictionary(const KPDictionary& representation) = 0;
};

using KPNameList = std::vector<std::string>;

// What happens when a character sets the element off (trap buttons, the barrel, the spiral
// while the other character is still in play).
struct KPTrapActions {
  bool forHero = false;
  bool forBrother = false;
  double setAutoRotation = 0;  // degrees per frame; 0 leaves the level's turning alone
  KPNameList pathStartSprites;
  KPNameList pathPauseSprites;
  KPNameList resetTrapButtons;
  KPNameList setTrapButtons;
  KPNameList laserStart;
  KPNameList laserStop;
  KPNameList turn180;
};

template <class Record>
struct KPCustomClassOf : KPCustomClass {
  static std::unique_ptr<Record> customClassInstance() { return std::make_unique<Record>(); }
  std::string_view className() const override { return Record::kClassName; }
  void setPropertiesFromDictionary(const KPDictionary& representation) override;
};

struct KPLevelParameter : KPCustomClassOf<KPLevelParameter>, KPTrapActions {
  static constexpr std::string_view kClassName = "KPLevelParameter";
  double KPParamNoOfStillos = 0;
  double KPParamBrotherNoOfStillos = 0;
  bool KPParamStartLevelPhysicsOffscreen = false;
  double KPAutoRotation = 0;
  KPNameList comicPanel;
  KPNameList comicPanelAfter;
};

struct KPTrapButton : KPCustomClassOf<KPTrapButton>, KPTrapActions {
  static constexpr std::string_view kClassName = "KPTrapButton";
  bool isPressed = false;
};

struct KPBarrelButton : KPCustomClassOf<KPBarrelButton>, KPTrapActions {
  static constexpr std::string_view kClassName = "KPBarrelButton";
};

struct KPLaserParameter : KPCustomClassOf<KPLaserParameter> {
  static constexpr std::string_view kClassName = "KPLaserParameter";
  double delayTime = 0;  // milliseconds
  double beamTime = 0;
  double chargeTime = 0;
};

struct KPMassiveGhost : KPCustomClassOf<KPMassiveGhost> {
  static constexpr std::string_view kClassName = "KPMassiveGhost";
  bool isGhost = false;
  bool gravityOff = false;
  double ghostSpeed = 0;
  bool huntBrother = false;
  double doRotation = 0;
};

struct KPForceField : KPCustomClassOf<KPForceField> {
  static constexpr std::string_view kClassName = "KPForceField";
  double speed = 0;
  bool magnetic = false;
};

struct KPTargetPortal : KPCustomClassOf<KPTargetPortal> {
  static constexpr std::string_view kClassName = "KPTargetPortal";
  std::string portalSprite;
};

struct KPLiquidFun : KPCustomClassOf<KPLiquidFun> {
  static constexpr std::string_view kClassName = "KPLiquidFun";
  bool isBox = false;
  double width = 0;
  double height = 0;
  bool isCircle = false;
  double radius = 0;
};

// A new record of the class of exactly that name; nothing for any other name.
std::unique_ptr<KPCustomClass> kp_customClassInstanceWithName(std::string_view name);

// The record a node description asks for, filled, with its class name; nothing (and an empty
// name) without "CustomClassInfo" or for an unknown class.
struct KPAttachedClass {
  std::unique_ptr<KPCustomClass> record;
  std::string className;
};
KPAttachedClass kp_customClassFromDescription(const KPDictionary& description);
