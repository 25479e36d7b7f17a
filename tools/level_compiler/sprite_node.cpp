// A sprite placeholder: <g data-kind="sprite" id data-sprite="Document/Sheet/Sprite" transform>.
// Position, angle and scale come from the transform (with its groups'); a negative scale flips.
// The body is the sheet's own unless data-body="none".
#include "attributes.h"
#include "node_builders.h"
#include "source_error.h"
#include "svg_geometry.h"

namespace levels {

using namespace content;

namespace {

struct SpriteReference {
  std::string document, sheet, sprite;
};

// Cuts at the first and the last slash, so further slashes in between become part of the sheet
// name.
SpriteReference parseReference(const pugi::xml_node& element) {
  std::string ref = text(element, "data-sprite");
  size_t first = ref.find('/'), last = ref.rfind('/');
  // Equal positions mean there is a single slash, as in "Art/Star"; the last test catches a
  // reference that ends in a slash and so names no sprite.
  if (first == std::string::npos || first == last || last + 1 >= ref.size()) {
    throw SourceError(describe(element) + " data-sprite must be \"Document/Sheet/Sprite\", not \"" + ref + "\"");
  }
  // "Art/Main/Star" has its slashes at 3 and 8: the sheet is the 4 characters from 4, and the
  // sprite starts at 9.
  return {ref.substr(0, first), ref.substr(first + 1, last - first - 1), ref.substr(last + 1)};
}

// Each setting comes from the element's attribute if given, else from the sheet's animation, else
// from a fixed value such as 1 repetition or a speed of 0.1.
Plist animationProperties(const pugi::xml_node& element, const Plist& animation) {
  Plist properties = Plist::dict();
  properties.set("AnimName", Plist::string(text(element, "data-anim")));
  properties.set("AnimRepetitions",
                 Plist::integer(integer(element, "data-anim-repetitions",
                                        static_cast<long long>(numberIn(animation, "Repetitions", 1)))));
  const Plist* loop = animation.find("Loop");
  // The sheet stores booleans as text, so a missing entry or any text but "true" counts as false.
  properties.set("AnimLoop", Plist::boolean(flag(element, "data-anim-loop", loop && loop->text() == "true")));
  const Plist* restore = animation.find("RestoreOriginalFrame");
  properties.set("AnimRestoreOriginalFrame",
                 Plist::boolean(flag(element, "data-anim-restore", restore && restore->text() == "true")));
  properties.set("AnimSpeed",
                 Plist::real(number(element, "data-anim-speed", numberIn(animation, "DelayPerUnit", 0.1))));
  const Plist* atStart = animation.find("StartAtLaunch");
  properties.set("AnimAtStart",
                 Plist::boolean(flag(element, "data-anim-at-start", atStart && atStart->text() == "true")));
  properties.set("OtherAnimations", Plist::array());
  return properties;
}

// Paths have no defaults in the sheet, so the fallbacks here are final. Whether the named path
// exists is left to checkLevel(), as its bezier may come from another element.
Plist pathProperties(const pugi::xml_node& element) {
  Plist path = Plist::dict();
  path.set("PathName", Plist::string(text(element, "data-path")));
  path.set("PathSpeed", Plist::real(number(element, "data-path-speed", 0.2)));
  long long start = integer(element, "data-path-start-point", 0);
  if (start != 0 && start != 1) throw SourceError(describe(element) + " data-path-start-point must be 0 or 1");
  path.set("PathStartPoint", Plist::integer(start));
  path.set("PathIsCyclic", Plist::boolean(flag(element, "data-path-cyclic", false)));
  path.set("PathOtherEnd", Plist::boolean(flag(element, "data-path-other-end", false)));
  long long orientation = integer(element, "data-path-orientation", 0);
  if (orientation < 0 || orientation > 2)
    throw SourceError(describe(element) + " data-path-orientation must be 0, 1 or 2");
  path.set("PathOrientation", Plist::integer(orientation));
  path.set("PathFlipX", Plist::boolean(flag(element, "data-path-flip-x", false)));
  path.set("PathFlipY", Plist::boolean(flag(element, "data-path-flip-y", false)));
  path.set("PathMoveDelta", Plist::boolean(flag(element, "data-path-relative", false)));
  path.set("PathStartAtLaunch", Plist::boolean(flag(element, "data-path-start", false)));
  return path;
}

}  // namespace

// Expects facts.name to be set by the caller, since it becomes the node's UniqueName. Fills in the
// tag, body, animation, path and parallax facts, and the placement, along the way.
Plist spriteNode(const pugi::xml_node& element, SheetCatalog& catalog, NodeFacts& facts, SpritePlacement& placement) {
  SpriteReference ref = parseReference(element);
  SheetSprite art;
  try {
    art = catalog.sprite(ref.document, ref.sheet, ref.sprite);
  } catch (const SourceError& e) {
    // The catalog knows nothing of the SVG, so its message is thrown again with the element in
    // front.
    throw SourceError(describe(element) + ": " + e.what());
  }
  Affine::Parts parts = transformToDocument(element).decompose();
  if (parts.scaleX == 0 || parts.scaleY == 0) throw SourceError(describe(element) + " is scaled to nothing");
  // Keeps the sign of the scale, unlike the Scale written below, so that joints anchored on this
  // sprite can follow a flip.
  placement = {parts.position, parts.scaleX, parts.scaleY};

  Plist texture = Plist::dict();
  texture.set("Name", Plist::string(ref.sprite));
  texture.set("Position", Plist::point(parts.position));
  // The sign of scaleX moves into FlipX: -0.5 by 2 is written as a scale of 0.5 by 2 with FlipX
  // true. FlipY stays false, so a mirrored sprite has to arrive here with a negative scaleX.
  texture.set("Scale", Plist::size(std::abs(parts.scaleX), parts.scaleY));
  texture.set("FlipX", Plist::boolean(parts.scaleX < 0));
  texture.set("FlipY", Plist::boolean(false));
  texture.set("Angle", Plist::real(parts.angle));
  texture.set("Opacity", Plist::real(number(element, "data-opacity", 1)));
  texture.set("IsDrawable", Plist::boolean(flag(element, "data-visible", true)));
  texture.set("Color", Plist::rect(1, 1, 1, 1));
  texture.set("ZOrder", Plist::integer(integer(element, "data-z", 0)));
  // Stores the tag in the facts and the document at once, so the checks judge the same value that
  // is written.
  texture.set("Tag", Plist::integer(facts.tag = tagOf(element)));

  Plist node = Plist::dict();
  node.set("NodeType", Plist::string("KPSprite"));
  node.set("UniqueName", Plist::string(facts.name));
  node.set("RVSceneName", Plist::string(ref.document + ".prvs"));
  node.set("RVSheetName", Plist::string(ref.sheet));
  node.set("RVSpriteName", Plist::string(ref.sprite));
  node.set("SheetImage", Plist::string(art.sheetImage));
  node.set("TextureProperties", std::move(texture));

  const std::string body = text(element, "data-body", "sheet");
  Plist physics = Plist::dict();
  // With "sheet" the document carries no body data of its own, and the fact comes from the
  // catalog. With "none" the Type is 3, the value the catalog also takes as no body, and
  // facts.hasBody is left as it was.
  if (body == "sheet") {
    physics.set("HandledByRV", Plist::boolean(true));
    facts.hasBody = art.hasBody;
  } else if (body == "none") {
    physics.set("HandledByRV", Plist::boolean(false));
    physics.set("Type", Plist::integer(3));
  } else {
    throw SourceError(describe(element) + " data-body must be \"sheet\" or \"none\", not \"" + body + "\"");
  }
  node.set("PhysicProperties", std::move(physics));

  if (has(element, "data-anim")) {
    try {
      // Animations are searched in the document the sprite itself comes from, so data-anim needs
      // no document name.
      const Plist& animation = catalog.animation(ref.document, text(element, "data-anim"));
      node.set("AnimationsProperties", animationProperties(element, animation));
      const Plist* frames = animation.find("Frames");
      // An animation without a frame list counts as 0 frames, which fails any demand checkLevel()
      // makes on this sprite's animation.
      facts.animationFrames = frames ? static_cast<int>(frames->items().size()) : 0;
    } catch (const SourceError& e) {
      throw SourceError(describe(element) + ": " + e.what());
    }
  }
  if (has(element, "data-path")) {
    node.set("PathProperties", pathProperties(element));
    // Passes the name on to checkLevel(), which tests that it is a bezier marked as a path.
    facts.pathName = text(element, "data-path");
  }
  // Sprites without a custom class get no entry at all.
  if (auto info = customClassInfo(element, facts)) node.set("CustomClassInfo", std::move(*info));
  // The checks look this name up unless it is empty.
  facts.parallax = text(element, "data-parallax");
  return node;
}

}  // namespace levels
