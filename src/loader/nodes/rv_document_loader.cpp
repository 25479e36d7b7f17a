/*
 * Finds sprite, sheet and animation entries by document name, loading a document into a scene node
 * when it is first asked for. The dictionary lookups share one path: test the memo of that kind,
 * else ask the scene node, then store the hit or print a console line. Both the memos and the
 * callers hold pointers into the scene nodes, so these are good only until clearInfo.
 */
#include "loader/nodes/rv_document_loader.h"

#include "loader/kp_dictionary.h"
#include "platform/runtime/console.h"

RVDocumentLoader& RVDocumentLoader::sharedInstance() {
  static RVDocumentLoader loader;
  return loader;
}

// The map owns the node through a unique_ptr, so the reference stays valid while later documents
// are added.
RVSceneNode& RVDocumentLoader::sceneNodeForRVDocument(const std::string& documentName) {
  auto found = scenes_.find(documentName);
  if (found == scenes_.end())
    found = scenes_.emplace(documentName, RVSceneNode::RVSceneNodeWithContentOfFile(documentName)).first;
  return *found->second;
}

KPDictionary* RVDocumentLoader::dictionaryForSpriteNamed(std::string_view sprite, std::string_view sheet,
                                                         std::string_view document) {
  // A memo matches only with a non-null result, so a failed lookup is not remembered: it searches
  // and reports again.
  if (sprite_.matches(sprite, sheet, document)) return sprite_.result;
  KPDictionary* info = sceneNodeForRVDocument(std::string(document)).infoForSpriteNamed(sprite, sheet);
  if (!info) {
    platform::console("Could not find info for sprite named " + std::string(sprite) + " in sheet name " +
                      std::string(sheet) + " in document name " + std::string(document));
    return nullptr;
  }
  sprite_ = {std::string(sprite), std::string(sheet), std::string(document), info};
  return info;
}

KPDictionary* RVDocumentLoader::dictionaryForSheetNamed(std::string_view sheet, std::string_view document) {
  // Sheets have no second name; that slot is empty on both sides of the comparison.
  if (sheet_.matches(sheet, {}, document)) return sheet_.result;
  KPDictionary* info = sceneNodeForRVDocument(std::string(document)).infoForSheetNamed(sheet);
  if (!info) {
    platform::console("Could not find info for sheet named " + std::string(sheet) + " in document named " +
                      std::string(document));
    return nullptr;
  }
  sheet_ = {std::string(sheet), {}, std::string(document), info};
  return info;
}

KPDictionary* RVDocumentLoader::dictionaryForAnimationNamed(std::string_view animation, std::string_view document) {
  if (animation_.matches(animation, {}, document)) return animation_.result;
  KPDictionary* info = sceneNodeForRVDocument(std::string(document)).infoForAnimationNamed(animation);
  if (!info) {
    platform::console("Could not find info for animation named " + std::string(animation) + " in document named " +
                      std::string(document));
    return nullptr;
  }
  animation_ = {std::string(animation), {}, std::string(document), info};
  return info;
}

std::optional<RVFrameTable> RVDocumentLoader::sheetOptionsForImageNamed(std::string_view sheet,
                                                                        std::string_view document) {
  auto table = sceneNodeForRVDocument(std::string(document)).frameTableForSheetNamed(sheet);
  if (!table)
    platform::console("Could not find option table for sheet named " + std::string(sheet) + " in document named " +
                      std::string(document));
  return table;
}

void RVDocumentLoader::clearInfo() {
  scenes_.clear();
  // The memos must go with the scenes, or a later match would return a pointer to a deleted entry.
  sprite_ = sheet_ = animation_ = {};
}
