// kptool inspect FILE.pkps [--frames N]: the document as the game builds it, as JSON on
// standard output: the world's gravity, the main layer's node tree (with bodies, fixture
// ranges, animation and path state, custom-class records), the joints and the parallaxes.
// Console lines of the loader go to standard error.
#include <iostream>

#include <nlohmann/json.hpp>

#include "inspect_scene.h"
#include "loader/kp_layer.h"
#include "loader/kp_settings.h"
#include "loader/nodes/animation_node.h"
#include "loader/nodes/bezier.h"
#include "loader/nodes/fixture.h"
#include "loader/nodes/joint.h"
#include "loader/nodes/parallax_node.h"
#include "loader/nodes/path_node.h"
#include "loader/nodes/sprite.h"
#include "platform/display/group.h"
#include "platform/physics/physics.h"

namespace {

using Json = nlohmann::ordered_json;

// Level parameters, trap buttons and barrel buttons all carry these fields, so recordJson passes
// each of them here as its KPTrapActions base. A list made up of name and value pairs becomes a
// JSON object, and the ordered type keeps the keys as listed.
Json trapActions(const KPTrapActions& a) {
  return {{"forHero", a.forHero},           {"forBrother", a.forBrother},     {"setAutoRotation", a.setAutoRotation},
          {"pathStartSprites", a.pathStartSprites}, {"pathPauseSprites", a.pathPauseSprites},
          {"resetTrapButtons", a.resetTrapButtons}, {"setTrapButtons", a.setTrapButtons},
          {"laserStart", a.laserStart},     {"laserStop", a.laserStop},       {"turn180", a.turn180}};
}

// Finds the record's real type by trying one cast after another; the first that fits decides the
// fields. A type with no branch here comes out as an empty object, so a new record class needs its
// own branch to show its values.
Json recordJson(const KPCustomClass& record) {
  if (auto* r = dynamic_cast<const KPLevelParameter*>(&record)) {
    Json json{{"KPParamNoOfStillos", r->KPParamNoOfStillos},
              {"KPParamBrotherNoOfStillos", r->KPParamBrotherNoOfStillos},
              {"KPParamStartLevelPhysicsOffscreen", r->KPParamStartLevelPhysicsOffscreen},
              {"KPAutoRotation", r->KPAutoRotation},
              {"comicPanel", r->comicPanel},
              {"comicPanelAfter", r->comicPanelAfter}};
    // Merges the trap keys into the same object after the record's own, rather than nesting them
    // under a key.
    json.update(trapActions(*r));
    return json;
  }
  if (auto* r = dynamic_cast<const KPTrapButton*>(&record)) {
    Json json{{"isPressed", r->isPressed}};
    json.update(trapActions(*r));
    return json;
  }
  if (auto* r = dynamic_cast<const KPBarrelButton*>(&record)) return trapActions(*r);
  if (auto* r = dynamic_cast<const KPLaserParameter*>(&record))
    return {{"delayTime", r->delayTime}, {"beamTime", r->beamTime}, {"chargeTime", r->chargeTime}};
  if (auto* r = dynamic_cast<const KPMassiveGhost*>(&record))
    return {{"isGhost", r->isGhost},     {"gravityOff", r->gravityOff}, {"ghostSpeed", r->ghostSpeed},
            {"huntBrother", r->huntBrother}, {"doRotation", r->doRotation}};
  if (auto* r = dynamic_cast<const KPForceField*>(&record)) return {{"speed", r->speed}, {"magnetic", r->magnetic}};
  if (auto* r = dynamic_cast<const KPTargetPortal*>(&record)) return {{"portalSprite", r->portalSprite}};
  if (auto* r = dynamic_cast<const KPLiquidFun*>(&record))
    return {{"isBox", r->isBox}, {"width", r->width}, {"height", r->height}, {"isCircle", r->isCircle},
            {"radius", r->radius}};
  return Json::object();
}

const char* bodyTypeName(platform::BodyType type) {
  switch (type) {
    case platform::BodyType::staticBody: return "static";
    case platform::BodyType::kinematicBody: return "kinematic";
    case platform::BodyType::dynamicBody: return "dynamic";
  }
  // Reached only by a value outside the enumerators above. With no default case, a compiler can
  // warn when a new body type is not handled.
  return "static";
}

// The body must exist: callers check bodyExists first. A null fixtures pointer means the owner
// keeps no fixture list, and the key is still written, as an empty array, so readers find the same
// three keys for every body.
Json bodyJson(const platform::PhysicsWorld& world, platform::BodyId body,
              const std::vector<std::unique_ptr<KPFixture>>* fixtures) {
  Json list = Json::array();
  if (fixtures)
    for (const auto& f : *fixtures)
      list.push_back({{"name", f->kpFixtureName}, {"id", f->kpFixtureID}, {"first", f->firstElementIndex},
                      {"last", f->lastElementIndex}});
  return {{"type", bodyTypeName(world.bodyType(body))}, {"isSensor", world.isSensor(body)}, {"fixtures", list}};
}

// Walks the display tree by mutual recursion: node() describes one object and calls children() for
// a group, which calls node() for each member. It keeps only references, so the loader and the
// world must outlive it.
class TreeWriter {
 public:
  TreeWriter(const KappelLoader& loader, const platform::PhysicsWorld& world) : loader_(loader), world_(world) {}

  // A document node or boundary line with what it carries; nothing for other display objects.
  std::optional<Json> node(platform::DisplayObject& object) const {
    Json json;
    KPNode* node = kp_nodeOf(object);
    // The loader is asked about a boundary line only when the object is no document node. Past the
    // next check exactly one of the two pointers is set, which is why the code below may use line
    // wherever node is null.
    const KappelLoader::BoundaryLine* line = node ? nullptr : loader_.boundaryLine(object);
    if (!node && !line) return std::nullopt;
    // Casting a null node gives null, so a boundary line falls through to its own tag below, and a
    // node without a tag gets 0.
    auto* tagged = dynamic_cast<KPTaggedNode*>(node);
    json["nodeType"] = node ? node->kpNodeType : KPPhysicBoundaryNodeType;
    json["uniqueName"] = node ? node->kpUniqueName : line->uniqueName;
    json["tag"] = tagged ? tagged->kpTag : line ? line->tag : 0;
    json["zOrder"] = node ? node->kpZOrder : 0;
    json["x"] = object.x();
    json["y"] = object.y();
    json["rotation"] = object.rotation();
    json["xScale"] = object.xScale();
    json["yScale"] = object.yScale();
    json["alpha"] = object.alpha();
    json["visible"] = object.isVisible();
    // Both keys are left out when the node has no custom record, so their absence tells a plain
    // node from one with an empty record.
    if (node && node->kpUserCustomInfo) {
      json["className"] = node->kpUserClassName;
      json["record"] = recordJson(*node->kpUserCustomInfo);
    }
    if (auto* sprite = dynamic_cast<KPSprite*>(&object)) addSprite(json, *sprite);
    if (auto* bezier = dynamic_cast<KPBezier*>(&object)) {
      // The path points are written with or without a body; the body key appears only if the world
      // still knows the id.
      if (world_.bodyExists(bezier->kpBody)) json["body"] = bodyJson(world_, bezier->kpBody, nullptr);
      json["pathPoints"] = bezier->kpPathPoints.size();
    }
    if (line) {
      const platform::BodyId body = world_.bodyOf(line->line);
      if (world_.bodyExists(body)) json["body"] = bodyJson(world_, body, nullptr);
    }
    // A bezier is described by its path points, so its own display children are not listed. The
    // kind check is what makes the cast to Group valid. A group with no document nodes in it gets
    // an empty array.
    if (node && dynamic_cast<KPBezier*>(&object) == nullptr && object.kind() == platform::DisplayObject::Kind::group)
      json["children"] = children(static_cast<platform::Group&>(object));
    return json;
  }

  // Keeps the group's child order. A child that is neither a node nor a boundary line is skipped
  // with everything below it, since node() returns before it would descend.
  Json children(platform::Group& group) const {
    Json list = Json::array();
    for (std::size_t i = 0; i < group.numChildren(); ++i)
      if (auto child = node(group.child(i))) list.push_back(std::move(*child));
    return list;
  }

 private:
  // Body, animation and path are independent, and each key is present only when the sprite has
  // that part. The fixture list is passed along here, unlike for beziers and boundary lines.
  void addSprite(Json& json, KPSprite& sprite) const {
    if (world_.bodyExists(sprite.body())) json["body"] = bodyJson(world_, sprite.body(), &sprite.kpFixtures);
    if (sprite.kpActiveAnimNode)
      json["animation"] = {{"name", sprite.animationName()}, {"frame", sprite.currentAnimationFrame()},
                           {"frames", sprite.numberOfFrames()}, {"paused", sprite.isAnimationPaused()}};
    if (sprite.kpPathNode)
      json["path"] = {{"name", sprite.pathUniqueName()}, {"currentPoint", sprite.pathMovementCurrentPoint()},
                      {"paused", sprite.isPathMovementPaused()}};
  }

  const KappelLoader& loader_;
  const platform::PhysicsWorld& world_;
};

Json jointsJson(const KappelLoader& loader) {
  Json list = Json::array();
  for (const auto& [name, joint] : loader.loadedJoints) {
    // A joint side with no sprite is written as null, so both keys are present for every joint.
    list.push_back({{"uniqueName", joint->kpUniqueName},
                    {"tag", joint->kpTag},
                    {"type", kp_jointTypeName(joint->kpJointType)},
                    {"spriteA", joint->kpSpriteA() ? Json(joint->kpSpriteA()->kpUniqueName) : Json()},
                    {"spriteB", joint->kpSpriteB() ? Json(joint->kpSpriteB()->kpUniqueName) : Json()},
                    {"hasPhysicsJoint", joint->hasPhysicsJoint()}});
  }
  return list;
}

Json parallaxesJson(const KappelLoader& loader) {
  Json list = Json::array();
  for (const auto& [name, parallax] : loader.loadedParallaxes) {
    Json members = Json::array();
    // Members are given by name only, in the order the parallax returns them.
    for (KPSprite* sprite : parallax->spritesInNode()) members.push_back(sprite->kpUniqueName);
    list.push_back({{"uniqueName", parallax->kpUniqueName},
                    {"continuous", parallax->isContinuous},
                    {"direction", parallax->direction},
                    {"speed", parallax->speed},
                    {"paused", parallax->isPaused()},
                    {"sprites", members}});
  }
  return list;
}

}  // namespace

int kptoolInspect(const KptoolContext& context) {
  // The context is const, so the option is taken out of a copy. What is left must be exactly one
  // word, the file: "FILE.pkps --frames 60" passes, while no file or two files end in the usage
  // message.
  std::vector<std::string> words = context.arguments;
  int frames = 0;
  if (!takeFramesOption(words, frames) || words.size() != 1) {
    std::cerr << "usage: kptool inspect FILE.pkps [--frames N]\n";
    return kKptoolUsage;
  }
  // The scene must stay alive until the JSON is built, because the loader and world references
  // below point into it.
  std::optional<InspectScene> scene = loadInspectScene(context, words[0], frames);
  if (!scene) return kKptoolFailed;
  const KappelLoader& loader = *scene->loader;
  const platform::PhysicsWorld& world = *scene->host->engine().physics;
  const platform::Vec2 gravity = world.gravity();
  // Two bare numbers make a JSON array, so gravity reads as [x, y].
  Json json{{"gravity", {gravity.x, gravity.y}}};
  const TreeWriter writer(loader, world);
  // Starts from the layer itself, so the root of the tree is the layer's own entry with its
  // children inside. The tree key is null if there is no main layer or it is not a document node.
  std::optional<Json> tree = loader.mainKPLayer() ? writer.node(*loader.mainKPLayer()) : std::nullopt;
  json["tree"] = tree ? *tree : Json();
  json["joints"] = jointsJson(loader);
  json["parallaxes"] = parallaxesJson(loader);
  // Output is written in one go at the end, so the usage and load failures above return before
  // this function prints anything to standard output.
  std::cout << json.dump(2) << '\n';
  return kKptoolOk;
}
