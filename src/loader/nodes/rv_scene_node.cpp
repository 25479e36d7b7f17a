/*
 * Reads a sprite-sheet document into two maps by name and answers lookups from them. Loading
 * copies the entries out, so the parsed document can be dropped at once. Sprite lookups go through
 * the entry of their sheet, and the frame table is worked out from that same entry plus the size
 * of the sheet image. Returned dictionaries stay owned by the node.
 */
#include "loader/nodes/rv_scene_node.h"

#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "loader/kp_reader.h"
#include "loader/kp_settings.h"
#include "platform/runtime/console.h"

namespace {

using EntryMap = std::map<std::string, std::unique_ptr<KPDictionary>, std::less<>>;

// KPArray counts from 1, so the loop includes count() itself. A missing list adds nothing, and
// elements for which dictAtIndex gives null are skipped.
void keepEntries(const KPDictionary& document, std::string_view listKey, std::string_view nameKey, EntryMap& into) {
  if (!document.objectForKey(listKey)) return;
  const KPArray* list = document.arrayForKey(listKey);
  if (!list) return;
  for (int i = 1; i <= list->count(); ++i)
    if (const KPDictionary* entry = list->dictAtIndex(i))
      into[entry->stringForKey(nameKey)] = KPDictionary::initWithDictionary(entry);
}

KPDictionary* find(const EntryMap& entries, std::string_view name) {
  // The map's std::less<> lets a string_view be looked up without building a std::string.
  const auto found = entries.find(name);
  return found == entries.end() ? nullptr : found->second.get();
}

}  // namespace

int RVFrameTable::frameNumberForSprite(std::string_view spriteName) const {
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i].spriteName == spriteName) return static_cast<int>(i) + 1;
  return 1;
}

// Defined here, where KPDictionary is complete: the header only declares it, and the maps'
// unique_ptrs need the full type to delete their entries.
RVSceneNode::~RVSceneNode() = default;

std::unique_ptr<RVSceneNode> RVSceneNode::RVSceneNodeWithContentOfFile(const std::string& documentName) {
  auto node = std::make_unique<RVSceneNode>();
  const KPSettings& settings = KPSettings::sharedInstance();
  const auto path = settings.findResource(settings.imageFileWithFolder(documentName));
  // An unresolved path and a file that yields no document both end in null and leave the same way.
  const auto document = path ? kp_readDocumentFile(path->string()) : nullptr;
  if (!document) {
    platform::console("KAPPEL ERROR: Ravlin Document " + documentName + " was not found.");
    return node;
  }
  keepEntries(*document, "SHEETS_INFO", "SheetName", node->sheets);
  keepEntries(*document, "RV_ANIMATIONS_LIST", "UniqueName", node->animations);
  return node;
}

KPDictionary* RVSceneNode::infoForSpriteNamed(std::string_view sprite, std::string_view sheet) const {
  const KPDictionary* sheetInfo = infoForSheetNamed(sheet);
  if (!sheetInfo) {
    platform::console("Could not find sheet named " + std::string(sheet));
    return nullptr;
  }
  const KPObject* sprites = sheetInfo->objectForKey("Sheet_Sprites_Info");
  KPDictionary* info = sprites && sprites->type() == KP_DICT_TYPE ? sprites->dictValue()->dictForKey(sprite) : nullptr;
  if (!info)
    platform::console("Info for sprite named " + std::string(sprite) + " could not be found in sheet named " +
                      std::string(sheet));
  return info;
}

KPDictionary* RVSceneNode::infoForSheetNamed(std::string_view sheet) const { return find(sheets, sheet); }

KPDictionary* RVSceneNode::infoForAnimationNamed(std::string_view animation) const {
  return find(animations, animation);
}

std::optional<RVFrameTable> RVSceneNode::frameTableForSheetNamed(std::string_view sheet) const {
  const KPDictionary* sheetInfo = infoForSheetNamed(sheet);
  const KPObject* sprites = sheetInfo ? sheetInfo->objectForKey("Sheet_Sprites_Info") : nullptr;
  if (!sprites || sprites->type() != KP_DICT_TYPE || !sprites->dictValue()) {
    platform::console("Could not find sheet named " + std::string(sheet));
    return std::nullopt;
  }
  KPSettings& settings = KPSettings::sharedInstance();
  const KPSize size = settings.sizeForImageFile(settings.imageFileWithFolder(sheetInfo->stringForKey("SheetImage")));
  RVFrameTable table{{}, size.width, size.height};
  for (const auto& [name, entry] : sprites->dictValue()->entries()) {
    const KPDictionary* sprite = entry->type() == KP_DICT_TYPE ? entry->dictValue() : nullptr;
    const KPDictionary* texture = sprite ? sprite->dictForKey("TextureProperties") : nullptr;
    // A skipped entry takes no frame number: of A, B and C, where B has no TextureProperties, C
    // becomes frame 2.
    if (!texture) continue;
    const KPRect frame = texture->rectForKey("Frame");
    // The frame is named by the texture's own Name, not by the entry's key; frameNumberForSprite
    // compares with that.
    table.frames.push_back(
        {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height, texture->stringForKey("Name")});
  }
  return table;
}

// Deletes the entries, so pointers from earlier lookups must not be used afterwards.
void RVSceneNode::release() {
  sheets.clear();
  animations.clear();
}
