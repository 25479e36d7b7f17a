#include "animation_list.h"

#include "attributes.h"
#include "file_context.h"
#include "sprite_art.h"

#include <filesystem>

namespace sheets {

using namespace content;

namespace {

Plist notifications(const pugi::xml_node& frame) {
  Plist table = Plist::dict();
  for (pugi::xml_node notify : frame.children("notify")) {
    std::string key = text(notify, "key");
    if (key.empty()) throw SourceError("a <notify> needs a key");
    if (has(notify, "integer"))
      table.set(key, Plist::integer(integer(notify, "integer", 0)));
    else if (has(notify, "real"))
      table.set(key, Plist::real(number(notify, "real", 0)));
    else if (has(notify, "bool"))
      table.set(key, Plist::boolean(flag(notify, "bool", false)));
    else if (has(notify, "string"))
      table.set(key, Plist::string(text(notify, "string")));
    else
      throw SourceError("the <notify> " + key + " needs integer=, real=, bool= or string=");
  }
  return table;
}

Plist frameEntry(const std::string& sprite, double delay, Plist notes, const SheetFrames& frames,
                 const std::string& animation) {
  auto found = frames.find(sprite);
  if (found == frames.end())
    throw SourceError("the animation " + animation + " shows the sprite " + sprite + ", which its sheet does not have");
  const Placement& p = found->second;
  Plist entry = Plist::dict();
  entry.set("spriteframe", Plist::string(sprite));
  entry.set("delayPerUnit", Plist::real(delay));
  entry.set("notifications", std::move(notes));
  entry.set("offset", Plist::point({0, 0}));
  entry.set("Frame", Plist::rect(p.x, p.y, p.width, p.height));
  entry.set("TextureOffset", Plist::point({0, 0}));
  entry.set("IsRotated", Plist::boolean(false));
  entry.set("SpriteSize", Plist::size(p.width, p.height));
  return entry;
}

Plist animationEntry(const pugi::xml_node& animation, const std::map<std::string, SheetFrames>& sheets) {
  std::string name = text(animation, "name"), sheet = text(animation, "sheet");
  if (name.empty()) throw SourceError("an <animation> needs a name");
  auto frames = sheets.find(sheet);
  if (frames == sheets.end())
    throw SourceError("the animation " + name + " names the sheet \"" + sheet + "\", which the document does not have");

  Plist entry = Plist::dict();
  entry.set("UniqueName", Plist::string(name));
  entry.set("SheetName", Plist::string(sheet));
  entry.set("SheetImage", Plist::string(sheet + ".png"));
  entry.set("DelayPerUnit", Plist::real(number(animation, "delay", 0.1)));
  entry.set("Loop", Plist::boolean(flag(animation, "loop", false)));
  entry.set("Repetitions", Plist::integer(integer(animation, "repetitions", 1)));
  entry.set("RestoreOriginalFrame", Plist::boolean(flag(animation, "restore", false)));
  entry.set("StartAtLaunch", Plist::boolean(flag(animation, "at-start", false)));
  Plist list = Plist::array();
  for (pugi::xml_node step : animation.children()) {
    if (step.type() != pugi::node_element) continue;
    std::string kind = step.name();
    double delay = number(step, "delay", 1);
    if (kind == "frame") {
      list.add(frameEntry(text(step, "sprite"), delay, notifications(step), frames->second, name));
    } else if (kind == "frames") {
      long long from = integer(step, "from", 1), to = integer(step, "to", 0);
      if (to < from) throw SourceError("the <frames> of " + name + " need from <= to");
      for (long long k = from; k <= to; ++k) {
        list.add(frameEntry(frameSpriteName(text(step, "sprite"), static_cast<int>(k)), delay, Plist::dict(),
                            frames->second, name));
      }
    } else {
      throw SourceError("unknown element <" + kind + "> in the animation " + name);
    }
  }
  if (list.items().empty()) throw SourceError("the animation " + name + " has no frames");
  entry.set("Frames", std::move(list));
  // The animated sprite builder reads this list for every animation it is given.
  entry.set("OtherAnimations", Plist::array());
  return entry;
}

}  // namespace

Plist animationList(const std::string& manifestPath, const std::map<std::string, SheetFrames>& sheets) {
  Plist list = Plist::array();
  if (!std::filesystem::exists(manifestPath)) return list;
  return inFile(manifestPath, [&] {
    pugi::xml_document xml;
    auto result = xml.load_file(manifestPath.c_str());
    if (!result) throw SourceError(std::string("not well-formed XML: ") + result.description());
    pugi::xml_node root = xml.document_element();
    if (std::string(root.name()) != "document") throw SourceError("the root element must be <document>");
    std::map<std::string, bool> seen;
    for (pugi::xml_node animation : root.children("animation")) {
      std::string name = text(animation, "name");
      if (seen[name]) throw SourceError("two animations are named " + name);
      seen[name] = true;
      list.add(animationEntry(animation, sheets));
    }
    return list;
  });
}

}  // namespace sheets
