/*
 * Tests the facts gathered from a compiled document and collects a message for each violation
 * instead of stopping at the first. checkLevel() makes a Checker for one call; run() looks for
 * repeated names, puts each node through the checks that hold for any document, and last adds the
 * demands tied to the document's name. Lookups by name give null for a missing node, and
 * requiredTag() and requiredBody() skip null, so a missing node is not reported again for its tag
 * or body. The tables at the top hold the data that references() and levelNames() walk.
 */
#include "level_rules.h"

#include "element_records.h"

#include <cmath>
#include <regex>
#include <set>

namespace levels {

namespace {

// Names of the record lists that act on other elements, and the kind of element each must name.
struct ActionList {
  // Key into NodeFacts::lists; a node without this list is skipped.
  const char* property;
  int requiredTag;    // -1: any sprite
  bool requiresPath;  // the named sprite must move on a path
};

const ActionList actionLists[] = {
    {"pathStartSprites", -1, true}, {"pathPauseSprites", -1, true}, {"resetTrapButtons", 12, false},
    {"setTrapButtons", 12, false},  {"laserStart", 11, false},      {"laserStop", 11, false},
    {"turn180", -1, false},
};

// Animations the game steps through by frame number, and the highest frame it shows.
struct AnimationNeed {
  // In rows with a name the tag is ignored, so their 0 has no meaning.
  const char* name;  // a unique name, or nullptr to go by the tag
  int tag;
  // Compared with the number of frames, so 36 rejects an animation of 35 frames and 1 just demands
  // that there is an animation with a frame in it.
  int frames;
  const char* why;
};

const AnimationNeed animationNeeds[] = {
    {"Hero_Lid_8", 0, 98, "the eye shows frames 96 to 98 after a portal and while held"},
    {"Bros_Lid_8", 0, 100, "the eye shows frames 98 to 100 after a portal and while held"},
    {"HeroPortalIn", 0, 14, "the hero's swirls have 14 frames"},
    {"HeroPortalOut", 0, 14, "the hero's swirls have 14 frames"},
    {"BrotherPortalIn", 0, 11, "the brother's swirls have 11 frames"},
    {"BrotherPortalOut", 0, 11, "the brother's swirls have 11 frames"},
    {nullptr, 12, 2, "a trap button shows frame 2 when pressed"},
    {nullptr, 11, 36, "a laser's beam is deadly from frame 32 and flashes on frame 36"},
    {nullptr, 27, 1, "a barrier crumbles by its animation"},
    {nullptr, 28, 1, "a barrier crumbles by its animation"},
};

// In document coordinates, like wallPoints. The message in levelNames() spells these numbers out
// as text, so change both together.
constexpr double turningPointX = 128, turningPointY = 128, cellRadius = 150;

// Keeps a reference to the facts, which must outlive it. Messages pile up in problems_ in the
// order the checks run.
class Checker {
 public:
  explicit Checker(const LevelFacts& facts) : facts_(facts) {}

  std::vector<std::string> run() {
    uniqueNames();
    for (const NodeFacts& node : facts_.nodes) {
      bodiesOutOfMainLayer(node);
      classForTag(node);
      references(node);
    }
    // A document whose name fits neither pattern gets just the general checks above.
    if (isLevel()) levelNames();
    if (isBackground()) {
      required("Parallax_1", "KPParallax");
      required("Licht", "KPSprite");
    }
    return problems_;
  }

 private:
  // The name must match in full: Stillo_Lvl_W01_012 is a level, while Stillo_Lvl_W01_000 fits the
  // pattern but is excluded by its ending.
  bool isLevel() const {
    return std::regex_match(facts_.documentName, std::regex("Stillo_Lvl_W\\d\\d_0\\d\\d")) &&
           !facts_.documentName.ends_with("_000");
  }
  bool isBackground() const { return std::regex_match(facts_.documentName, std::regex("ParallaxWorld\\d\\d")); }

  void problem(const std::string& text) { problems_.push_back(text); }

  // Gives null both for an unknown name and for a node of another kind, so callers can treat the
  // two alike.
  const NodeFacts* sprite(const std::string& name) const {
    const NodeFacts* node = facts_.find(name);
    return node && node->kind == "KPSprite" ? node : nullptr;
  }

  // Returns the node just when name and kind both fit; otherwise it has already reported the
  // problem and returns null.
  const NodeFacts* required(const std::string& name, const std::string& kind) {
    const NodeFacts* node = facts_.find(name);
    if (!node)
      problem("the required name \"" + name + "\" is missing");
    else if (node->kind != kind)
      problem("\"" + name + "\" must be a " + kind + ", not a " + node->kind);
    else
      return node;
    return nullptr;
  }

  void requiredTag(const NodeFacts* node, int tag) {
    if (node && node->tag != tag)
      problem(node->where + " must carry the tag " + tagName(tag) + ", not " + tagName(node->tag));
  }

  void requiredBody(const NodeFacts* node) {
    if (node && !node->hasBody) problem(node->where + " needs a body");
  }

  // Lookups return the first node of a name, so a second one could never be the target of a
  // reference. Each repeat gets its own message: a name used three times gives two.
  void uniqueNames() {
    std::set<std::string> seen;
    for (const NodeFacts& node : facts_.nodes) {
      if (!seen.insert(node.name).second) problem("the name \"" + node.name + "\" is used twice (" + node.where + ")");
    }
  }

  void bodiesOutOfMainLayer(const NodeFacts& node) {
    if (node.directlyInMainLayer && node.hasBody) {
      problem(node.where + " has a body and sits directly in MAIN_LAYER; put it into a batch or a layer");
    }
  }

  void classForTag(const NodeFacts& node) {
    if (node.kind != "KPSprite") return;
    // An empty result means the tag asks for no class; a class on such a sprite is accepted.
    std::string needed = requiredClassForTag(node.tag);
    if (!needed.empty() && node.className != needed) {
      problem(node.where + " is tagged " + tagName(node.tag) + " and needs data-class=\"" + needed + "\"");
    }
  }

  // Runs for documents of any name. The tests on each target are chained, so a name in a list
  // yields at most one message, the most basic one: not a sprite, then wrong tag, then no path.
  void references(const NodeFacts& node) {
    for (const ActionList& action : actionLists) {
      auto list = node.lists.find(action.property);
      if (list == node.lists.end()) continue;
      for (const std::string& name : list->second) {
        const NodeFacts* target = sprite(name);
        std::string about = node.where + " " + action.property + " names \"" + name + "\"";
        // For example, a laserStart entry that names a sprite tagged 12 passes the first test and
        // fails the second, since that row asks for 11.
        if (!target)
          problem(about + ", which is not a sprite of this document");
        else if (action.requiredTag >= 0 && target->tag != action.requiredTag)
          problem(about + ", which is not tagged " + tagName(action.requiredTag));
        else if (action.requiresPath && target->pathName.empty())
          problem(about + ", which moves on no path");
      }
    }
    // The property is optional; it is looked up just when the node has it.
    if (auto portal = node.texts.find("portalSprite"); portal != node.texts.end() && !sprite(portal->second)) {
      problem(node.where + " portalSprite names \"" + portal->second + "\", which is not a sprite of this document");
    }
    if (!node.pathName.empty()) {
      const NodeFacts* path = facts_.find(node.pathName);
      // The kind is tested before isPath, so a bezier without the mark gets a message that tells
      // how to mark it.
      if (!path || path->kind != "KPBezier")
        problem(node.where + " moves on the path \"" + node.pathName + "\", which is not a bezier of this document");
      else if (!path->isPath)
        problem(node.where + " moves on \"" + node.pathName + "\", which is not marked data-path=\"true\"");
    }
    if (!node.parallax.empty()) {
      const NodeFacts* parallax = facts_.find(node.parallax);
      if (!parallax || parallax->kind != "KPParallax")
        problem(node.where + " belongs to the parallax \"" + node.parallax + "\", which does not exist");
    }
    if (node.kind == "KPJoint") {
      const NodeFacts* a = sprite(node.jointA);
      const NodeFacts* b = sprite(node.jointB);
      if (!a) problem(node.where + " joins \"" + node.jointA + "\", which is not a sprite of this document");
      if (!b) problem(node.where + " joins \"" + node.jointB + "\", which is not a sprite of this document");
      // Both lookups return pointers into the same node list, so equal pointers mean the same
      // sprite. The body test below leaves this case out to avoid a second message.
      if (a && b && a == b) problem(node.where + " joins a sprite to itself");
      if (a && b && a != b && (!a->hasBody || !b->hasBody)) problem(node.where + " joins a sprite without a body");
    }
  }

  void levelNames() {
    required("MAIN_LAYER", "KPLayer");
    const NodeFacts* spiral = required("Spiral", "KPSprite");
    if (spiral && spiral->className != "KPLevelParameter")
      problem("\"Spiral\" must carry data-class=\"KPLevelParameter\"");
    requiredTag(spiral, 3);
    requiredBody(spiral);
    required("SpiralWhite", "KPSprite");

    // Looked up without required(), because a level may have just one of the two; the calls below
    // accept null for the absent one.
    const NodeFacts* hero = sprite("Blob");
    const NodeFacts* brother = sprite("BrotherBlob");
    if (!hero && !brother) problem("the level has neither \"Blob\" (the hero) nor \"BrotherBlob\" (the brother)");
    pair(hero, "Blob", "Hero_Lid_8");
    pair(brother, "BrotherBlob", "Bros_Lid_8");
    requiredTag(hero, 1);
    requiredBody(hero);
    requiredTag(brother, 22);
    requiredBody(brother);

    bool portals = false;
    // A single sprite tagged 21 is enough to demand the swirls of each character that is present.
    for (const NodeFacts& node : facts_.nodes) portals = portals || (node.kind == "KPSprite" && node.tag == 21);
    if (portals && hero) {
      required("HeroPortalIn", "KPSprite");
      required("HeroPortalOut", "KPSprite");
    }
    if (portals && brother) {
      required("BrotherPortalIn", "KPSprite");
      required("BrotherPortalOut", "KPSprite");
    }
    // Either half brings in the demand for both; a level with neither passes.
    if (sprite("WhiteBarrel") || sprite("WhiteBarrelBG")) {
      required("WhiteBarrel", "KPSprite");
      required("WhiteBarrelBG", "KPSprite");
    }
    for (const NodeFacts& node : facts_.nodes) {
      if (node.kind != "KPSprite") continue;
      for (const AnimationNeed& need : animationNeeds) {
        // Named rows match one sprite name, the others each sprite with the tag. A sprite without
        // an animation has 0 frames and so fails any row that applies to it.
        bool applies = need.name ? node.name == need.name : node.tag == need.tag;
        if (applies && node.animationFrames < need.frames) {
          problem(node.where + " needs an animation (data-anim) of at least " + std::to_string(need.frames) +
                  " frames: " + need.why);
        }
      }
    }
    for (const auto& point : facts_.wallPoints) {
      // A corner at (128, 278) is exactly 150 away and passes, with the small margin absorbing
      // rounding; (250, 250) is about 172.5 away and fails. For straight walls the corners
      // suffice, since a circle contains the line between any two points inside it.
      if (std::hypot(point[0] - turningPointX, point[1] - turningPointY) > cellRadius + 1e-6) {
        problem("a wall reaches (" + std::to_string(point[0]) + ", " + std::to_string(point[1]) +
                "), outside the circle of radius 150 about (128, 128) that stays on screen at every angle");
        // One corner outside is enough to report; the rest would repeat the same message.
        break;
      }
    }
  }

  // Tests both directions, so a body without its eye and an eye without its body are each
  // reported, while the absence of both is not.
  void pair(const NodeFacts* body, const std::string& bodyName, const std::string& eyeName) {
    if (body && !sprite(eyeName)) problem("\"" + bodyName + "\" needs its eye \"" + eyeName + "\"");
    if (!body && sprite(eyeName)) problem("the eye \"" + eyeName + "\" needs its body \"" + bodyName + "\"");
  }

  const LevelFacts& facts_;
  std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> checkLevel(const LevelFacts& facts) { return Checker(facts).run(); }

}  // namespace levels
