/*
 * Turns a level's SVG into the level document, the sheet description and SVG text of its
 * background cell, and a list of facts about the nodes. A first walk through the tree converts
 * sprites, beziers, layers and batches at once and sets walls, joints and parallaxes aside. Those
 * wait because walls merge into one body on the cell, and joints and parallaxes need what is known
 * of the sprites once the walk is over. The builder's members carry this state from the walk to
 * the later steps, so the walk must come first.
 */
#include "level_builder.h"

#include "attributes.h"
#include "bodies.h"
#include "node_builders.h"
#include "sheet_entry.h"
#include "source_error.h"

#include <cmath>
#include <cstring>
#include <set>

namespace levels {

using namespace content;

namespace {

// Serves as the node's unique name and as the sprite's name in the cell sheet. The level refers to
// the sheet entry by this text, so the two uses must stay equal.
const char* const cellSprite = "Cell";
const char* const cellBatch = "CellBatch";

// An element without the attribute gives an empty string, which callers treat as plain artwork.
std::string kindOf(const pugi::xml_node& element) { return element.attribute("data-kind").value(); }

bool isContainer(const pugi::xml_node& element) {
  return std::strcmp(element.name(), "g") == 0 || std::strcmp(element.name(), "a") == 0 ||
         std::strcmp(element.name(), "switch") == 0;
}

bool isDrawing(const pugi::xml_node& element) {
  static const std::set<std::string> drawings = {"path",     "rect",    "circle", "ellipse", "line",
                                                 "polyline", "polygon", "text",   "image",   "use"};
  return drawings.count(element.name()) > 0;
}

// Decides what belongs to the cell's picture: unmarked elements and walls, unless hidden. It is
// used both to decide whether a cell is needed and as the filter for the picture's SVG, which
// keeps the two in agreement.
bool isCellArt(const pugi::xml_node& element) {
  std::string kind = kindOf(element);
  return (kind.empty() || kind == "wall") && std::string(element.attribute("data-hidden").value()) != "true";
}

// A rejected element is not searched further, so shapes inside a hidden group or inside a sprite
// do not count. An empty group does not count either, since a drawing element is needed somewhere
// below.
bool hasVisibleArt(const pugi::xml_node& parent) {
  for (pugi::xml_node child : parent.children()) {
    if (child.type() != pugi::node_element || !isCellArt(child) || std::strcmp(child.name(), "defs") == 0) continue;
    if (isDrawing(child) || hasVisibleArt(child)) return true;
  }
  return false;
}

// Meant for one level: build moves the result out at the end. It refers to the source and catalog
// without owning them, so both must outlive it.
class Builder {
 public:
  Builder(const SvgSource& source, const std::string& name, SheetCatalog& catalog)
      : source_(source), name_(name), catalog_(catalog) {}

  CompiledLevel build(const std::string& author) {
    pugi::xml_node root = source_.root();
    std::vector<double> box = parseNumberList(root.attribute("viewBox").value(), "svg viewBox");
    if (box.size() != 4) throw SourceError("a level needs a viewBox=\"x y width height\" in document coordinates");
    // Width and height are cast to int below as the cell's size, and this check makes those casts
    // exact. The origin must be whole as well.
    for (double v : box) {
      if (v != std::floor(v)) throw SourceError("the level's viewBox must be whole points");
    }
    result_.facts.documentName = name_;
    result_.cellWidth = static_cast<int>(box[2]);
    result_.cellHeight = static_cast<int>(box[3]);

    Plist children = Plist::array();
    // Has to precede the rest of the build: the cell needs walls_, joints() needs placements_ and
    // parallaxes() needs parallaxMembers_, which are all filled here.
    collect(root, children, true, false);
    Plist mainChildren = Plist::array();
    // Walls need the cell even when nothing is drawn, because its body holds their fixtures. The
    // cell sits at the middle of the view box, so "0 0 320 480" puts it at (160, 240), and its
    // batch becomes the first child of the main layer.
    if (hasVisibleArt(root) || !walls_.empty())
      mainChildren.add(cellBatchNode({box[0] + box[2] / 2, box[1] + box[3] / 2}));
    for (const Plist& child : children.items()) mainChildren.add(child);

    Plist mainLayer = Plist::dict();
    mainLayer.set("NodeType", Plist::string("KPLayer"));
    mainLayer.set("UniqueName", Plist::string("MAIN_LAYER"));
    mainLayer.set("ZOrder", Plist::integer(0));
    mainLayer.set("Children", std::move(mainChildren));
    result_.facts.nodes.push_back({.name = "MAIN_LAYER", .kind = "KPLayer", .where = "the main layer"});
    Plist nodes = Plist::array();
    nodes.add(std::move(mainLayer));

    Plist& doc = result_.document;
    doc.set("Author", Plist::string(author));
    doc.set("CreatedWith", Plist::string("Kappel"));
    Plist scene = Plist::dict();
    scene.set("SafeFrame", Plist::point({320, 480}));
    scene.set("GameWorld", Plist::rect(box[0], box[1], box[2], box[3]));
    std::vector<double> background = parseNumberList(text(root, "data-background", "0 0 0"), "svg data-background");
    if (background.size() != 3) throw SourceError("svg data-background must be \"red green blue\" from 0 to 1");
    scene.set("BackgroundColor", Plist::rect(background[0], background[1], background[2], 1));
    doc.set("ScenePreference", std::move(scene));
    if (has(root, "data-boundaries")) doc.set("WBInfo", boundaries(root));
    doc.set("NODES_INFO", std::move(nodes));
    // By now every sprite has its placement, so a joint may precede the sprites it connects in the
    // SVG.
    doc.set("JOINTS_INFO", joints());
    doc.set("PARALLAX_INFO", parallaxes());
    doc.set("Gravity", Plist::point(pair(root, "data-gravity", {0, -10})));

    Plist sprites = Plist::dict();
    // The sheet has a single sprite that spans the whole picture, so its rectangle starts at (0,
    // 0) whatever the view box's origin. It is written even if no cell batch was made.
    sprites.set(cellSprite,
                sheetSpriteEntry(cellSprite, name_, {0, 0, result_.cellWidth, result_.cellHeight}, noBody()));
    Plist sheets = Plist::array();
    sheets.add(sheetDescription(name_, std::move(sprites)));
    result_.cellSheet.set("SHEETS_INFO", std::move(sheets));
    result_.cellSheet.set("RV_ANIMATIONS_LIST", Plist::array());
    result_.cellSvg = source_.serialise(isCellArt);
    // A member is not moved implicitly on return, so without std::move the whole result would be
    // copied.
    return std::move(result_);
  }

 private:
  // Appends the nodes found under parent to children, in document order. inMainLayer is recorded
  // in the facts of each node made here, and inBatch limits those nodes to sprites.
  void collect(const pugi::xml_node& parent, Plist& children, bool inMainLayer, bool inBatch) {
    for (pugi::xml_node element : parent.children()) {
      if (element.type() != pugi::node_element || std::strcmp(element.name(), "defs") == 0) continue;
      const std::string kind = kindOf(element);
      if (kind.empty()) {
        // A container without data-kind makes no node of its own: its contents join the same list
        // with the same flags, so a sprite in a plain <g> still counts as directly in the main
        // layer.
        if (isContainer(element)) collect(element, children, inMainLayer, inBatch);
        continue;
      }
      // Handled before the id check, because a wall may go without one. Walls from any layer or
      // batch end up in the same list and so in the one cell body.
      if (kind == "wall") {
        walls_.push_back(element);
        continue;
      }
      const std::string id = element.attribute("id").value();
      if (id.empty())
        throw SourceError(describe(element) + " with data-kind=\"" + kind + "\" needs an id (its unique name)");
      if (kind == "joint") {
        joints_.push_back(element);
        continue;
      }
      if (kind == "parallax") {
        parallaxes_.push_back(element);
        result_.facts.nodes.push_back({.name = id, .kind = "KPParallax", .where = describe(element)});
        continue;
      }
      if ((kind == "sprite" || kind == "layer" || kind == "batch") && std::strcmp(element.name(), "g") != 0) {
        throw SourceError(describe(element) + " must be a <g> (its place comes from its transform alone)");
      }
      // group reads SheetImage from every child of a batch without testing for it, and relies on
      // this check to keep other node types out.
      if (inBatch && kind != "sprite")
        throw SourceError(describe(element) + " is a " + kind + " inside a batch, which holds sprites only");

      NodeFacts facts{.name = id, .where = describe(element), .directlyInMainLayer = inMainLayer};
      if (kind == "sprite") {
        facts.kind = "KPSprite";
        SpritePlacement placement;
        children.add(spriteNode(element, catalog_, facts, placement));
        placements_[id] = placement;
        // facts.parallax is known once spriteNode has run. Members are gathered under the
        // parallax's id, so that element may come before or after its sprites.
        if (!facts.parallax.empty())
          parallaxMembers_[facts.parallax].emplace_back(id, pair(element, "data-ratio", {1, 1}));
      } else if (kind == "bezier") {
        facts.kind = "KPBezier";
        children.add(bezierNode(element, facts));
      } else if (kind == "layer" || kind == "batch") {
        facts.kind = kind == "layer" ? "KPLayer" : "KPBatch";
        children.add(group(element, facts, kind == "batch"));
        // group received a copy of facts and stored it, so falling through would record the node a
        // second time, without its tag details or class.
        continue;  // the group's own facts were recorded before its children's
      } else {
        throw SourceError(describe(element) + " data-kind=\"" + kind +
                          "\" is not one of layer, batch, sprite, bezier, joint, parallax, wall");
      }
      result_.facts.nodes.push_back(std::move(facts));
    }
  }

  // Takes facts by value because it completes and records them itself, ahead of the children, so
  // that a parent stands before its contents in the list of facts.
  Plist group(const pugi::xml_node& element, NodeFacts facts, bool batch) {
    Plist node = Plist::dict();
    node.set("NodeType", Plist::string(facts.kind));
    node.set("UniqueName", Plist::string(facts.name));
    node.set("ZOrder", Plist::integer(integer(element, "data-z", 0)));
    // Must run before facts is stored, since it adds the class name and parameters to it.
    auto info = customClassInfo(element, facts);
    result_.facts.nodes.push_back(facts);

    Plist children = Plist::array();
    // The false marks the contents as not directly in the main layer, however shallow the group
    // is.
    collect(element, children, false, batch);
    if (batch) {
      std::string image;
      // Comparing each child with the one before it is enough to prove that all name the same
      // sheet. A batch without children leaves image empty, and both sheet keys are then written
      // as empty strings.
      for (const Plist& child : children.items()) {
        const std::string childImage = child.find("SheetImage")->text();
        if (!image.empty() && childImage != image) {
          throw SourceError(describe(element) + " mixes sprites of the sheets " + image + " and " + childImage +
                            "; a batch draws from one sheet");
        }
        image = childImage;
      }
      // Drops a four-character extension: "forest.png" gives "forest". A name of four characters
      // or fewer is kept whole.
      node.set("SheetName", Plist::string(image.size() > 4 ? image.substr(0, image.size() - 4) : image));
      node.set("SheetImage", Plist::string(image));
    }
    node.set("Children", std::move(children));
    if (info) node.set("CustomClassInfo", std::move(*info));
    return node;
  }

  Plist cellBatchNode(Point centre) {
    Plist fixtures = Plist::array();
    // Fixtures are stored relative to the cell sprite, which stands at centre: with centre (160,
    // 240) a wall point at (200, 300) becomes (40, 60).
    const Affine toCell{1, 0, 0, 1, -centre.x, -centre.y};
    for (const pugi::xml_node& wall : walls_) {
      Affine toDocument = transformToDocument(wall);
      std::string id = wall.attribute("id").value();
      fixtures.add(fixtureFromShape(wall, toDocument.then(toCell), id.empty() ? "Wall" : id));
      for (const auto& line : shapeCentreLines(wall)) {
        for (const Point& p : line.points) {
          Point q = toDocument.apply(p);
          result_.facts.wallPoints.push_back({q.x, q.y});
        }
      }
    }
    // Read now because fixtures is moved into the body description below and can't be relied on
    // afterwards.
    const bool walls = !fixtures.items().empty();

    Plist texture = Plist::dict();
    texture.set("Name", Plist::string(cellSprite));
    texture.set("Position", Plist::point(centre));
    texture.set("Scale", Plist::size(1, 1));
    texture.set("FlipX", Plist::boolean(false));
    texture.set("FlipY", Plist::boolean(false));
    texture.set("Angle", Plist::real(0));
    texture.set("Opacity", Plist::real(1));
    texture.set("IsDrawable", Plist::boolean(true));
    texture.set("Color", Plist::rect(1, 1, 1, 1));
    texture.set("ZOrder", Plist::integer(0));
    texture.set("Tag", Plist::integer(0));

    Plist cell = Plist::dict();
    cell.set("NodeType", Plist::string("KPSprite"));
    cell.set("UniqueName", Plist::string(cellSprite));
    cell.set("RVSceneName", Plist::string(name_ + ".prvs"));
    cell.set("RVSheetName", Plist::string(name_));
    cell.set("RVSpriteName", Plist::string(cellSprite));
    cell.set("SheetImage", Plist::string(name_ + ".png"));
    cell.set("TextureProperties", std::move(texture));
    // The wall body takes its settings from the <svg> root, as the walls share one body and have
    // no other common element.
    cell.set("PhysicProperties", walls ? bodyDescription(source_.root(), std::move(fixtures)) : noBody());
    result_.facts.nodes.push_back(
        {.name = cellBatch, .kind = "KPBatch", .where = "the cell's batch", .directlyInMainLayer = true});
    result_.facts.nodes.push_back({.name = cellSprite, .kind = "KPSprite", .where = "the cell", .hasBody = walls});

    Plist children = Plist::array();
    children.add(std::move(cell));
    Plist batch = Plist::dict();
    batch.set("NodeType", Plist::string("KPBatch"));
    batch.set("UniqueName", Plist::string(cellBatch));
    batch.set("SheetName", Plist::string(name_));
    batch.set("SheetImage", Plist::string(name_ + ".png"));
    batch.set("ZOrder", Plist::integer(0));
    batch.set("Children", std::move(children));
    return batch;
  }

  Plist joints() {
    Plist list = Plist::array();
    for (const pugi::xml_node& element : joints_) {
      NodeFacts facts{.name = element.attribute("id").value(), .kind = "KPJoint", .where = describe(element)};
      list.add(jointEntry(element, placements_, facts));
      result_.facts.nodes.push_back(std::move(facts));
    }
    return list;
  }

  Plist parallaxes() {
    Plist list = Plist::array();
    // Indexing the map creates an empty list for a parallax that no sprite names, so it is still
    // written, with no sprites.
    for (const pugi::xml_node& element : parallaxes_)
      list.add(parallaxEntry(element, parallaxMembers_[element.attribute("id").value()]));
    return list;
  }

  Plist boundaries(const pugi::xml_node& root) {
    std::vector<double> rect = parseNumberList(root.attribute("data-boundaries").value(), "svg data-boundaries");
    if (rect.size() != 4) throw SourceError("svg data-boundaries must be \"x y width height\"");
    // The root's one data-tag goes to all four sides; a missing one gives them 0.
    const long long tag = tagOf(root);
    Plist info = Plist::dict();
    info.set("WBRect", Plist::rect(rect[0], rect[1], rect[2], rect[3]));
    for (const char* side : {"TagTop", "TagLeft", "TagRight", "TagBottom"}) info.set(side, Plist::integer(tag));
    setMaterial(info, root, 0);
    return info;
  }

  const SvgSource& source_;
  std::string name_;
  SheetCatalog& catalog_;
  CompiledLevel result_;
  // These are light handles into the source's XML, not copies, so they hold only while source_
  // lives and its tree stays unchanged.
  std::vector<pugi::xml_node> walls_, joints_, parallaxes_;
  std::map<std::string, SpritePlacement> placements_;
  std::map<std::string, std::vector<std::pair<std::string, Point>>> parallaxMembers_;
};

}  // namespace

// Uses a fresh Builder for each level, so nothing collected for one level reaches the next; the
// catalog is the one object that calls can share.
CompiledLevel buildLevel(const SvgSource& source, const std::string& name, const std::string& author,
                         SheetCatalog& catalog) {
  return Builder(source, name, catalog).build(author);
}

}  // namespace levels
