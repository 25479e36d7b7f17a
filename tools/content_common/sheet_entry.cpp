/*
 * Assembles the dictionaries that describe sprites and the sheet holding them. sheetSpriteEntry
 * combines a sprite's frame and body with fixed neutral display values, and its results can be
 * gathered into the sprites value that sheetDescription wraps. Names pass through Plist::string,
 * so one with a forbidden character throws.
 */
#include "sheet_entry.h"

namespace content {

Plist sheetSpriteEntry(const std::string& sprite, const std::string& sheet, FrameRect frame, Plist body) {
  Plist texture = Plist::dict();
  texture.set("Frame", Plist::rect(frame.x, frame.y, frame.width, frame.height));
  texture.set("Name", Plist::string(sprite));
  texture.set("Scale", Plist::size(1, 1));
  texture.set("FlipX", Plist::boolean(false));
  texture.set("FlipY", Plist::boolean(false));
  texture.set("Angle", Plist::real(0));
  texture.set("Opacity", Plist::real(1));
  texture.set("IsDrawable", Plist::boolean(true));
  texture.set("Position", Plist::point({0, 0}));
  // The four colour components borrow the rectangle notation and come out as {{1, 1}, {1, 1}}.
  texture.set("Color", Plist::rect(1, 1, 1, 1));
  texture.set("ZOrder", Plist::integer(0));
  texture.set("Tag", Plist::integer(0));

  Plist entry = Plist::dict();
  entry.set("NodeType", Plist::string("KPSprite"));
  entry.set("UniqueName", Plist::string(sprite));
  // Moved because the nested tree is not needed again here; texture must not be used after this.
  entry.set("TextureProperties", std::move(texture));
  entry.set("PhysicProperties", std::move(body));
  entry.set("SheetImage", Plist::string(sheet + ".png"));
  entry.set("RVSheetName", Plist::string(sheet));
  entry.set("RVSpriteName", Plist::string(sprite));
  entry.set("IsRVSprite", Plist::boolean(true));
  return entry;
}

Plist sheetDescription(const std::string& sheet, Plist sprites) {
  Plist entry = Plist::dict();
  entry.set("SheetName", Plist::string(sheet));
  entry.set("SheetImage", Plist::string(sheet + ".png"));
  entry.set("Sheet_Sprites_Info", std::move(sprites));
  return entry;
}

}  // namespace content
