// rv_scene_node: one loaded sprite-sheet document, its sheets and animations by name.
// The document lives in the images folder, in the loader's resource folder or else in the
// application's. Each sheet and animation entry is kept as a private deep copy under its
// name, a later entry of the same name replacing an earlier one. A document that is not
// found gives an empty node (one console line), which answers every lookup with nothing.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KPDictionary;

// The frames a sheet image is cut into; a frame number is a 1-based position in `frames`.
struct RVFrame {
  double x = 0, y = 0, width = 0, height = 0;
  std::string spriteName;
};

struct RVFrameTable {
  std::vector<RVFrame> frames;
  double sheetWidth = 0, sheetHeight = 0;

  // Position of the first frame of that sprite; 1 when no frame has its name.
  int frameNumberForSprite(std::string_view spriteName) const;
};

class RVSceneNode {
 public:
  static std::unique_ptr<RVSceneNode> RVSceneNodeWithContentOfFile(const std::string& documentName);
  ~RVSceneNode();

  // Sprite entry of a sheet, with a console line for a missing sheet or sprite.
  KPDictionary* infoForSpriteNamed(std::string_view sprite, std::string_view sheet) const;
  KPDictionary* infoForSheetNamed(std::string_view sheet) const;
  KPDictionary* infoForAnimationNamed(std::string_view animation) const;
  // Built anew on each call, in the same order every time; nothing (and one line) for a sheet
  // that is missing or has no sprites.
  std::optional<RVFrameTable> frameTableForSheetNamed(std::string_view sheet) const;
  void release();

  std::map<std::string, std::unique_ptr<KPDictionary>, std::less<>> sheets;
  std::map<std::string, std::unique_ptr<KPDictionary>, std::less<>> animations;
};
