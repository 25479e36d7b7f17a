// rv_document_loader: the one shared reader of sprite-sheet documents.
// A document is read on its first lookup and kept for the rest of the run (also when it was
// not found: the empty node is kept, so the file is searched once). Each kind of lookup
// remembers its last success, so asking for the same entry twice in a row (building one
// sprite reads its entry for the image and again for the body) costs no search. Lookups hand
// out the cached entry itself: a key added to it stays in the cache.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "loader/nodes/rv_scene_node.h"

class KPDictionary;

class RVDocumentLoader {
 public:
  static RVDocumentLoader& sharedInstance();

  RVSceneNode& sceneNodeForRVDocument(const std::string& documentName);
  KPDictionary* dictionaryForSpriteNamed(std::string_view sprite, std::string_view sheet, std::string_view document);
  KPDictionary* dictionaryForSheetNamed(std::string_view sheet, std::string_view document);
  KPDictionary* dictionaryForAnimationNamed(std::string_view animation, std::string_view document);
  std::optional<RVFrameTable> sheetOptionsForImageNamed(std::string_view sheet, std::string_view document);
  // Forgets every document and memo.
  void clearInfo();

  std::size_t cachedDocumentCount() const { return scenes_.size(); }

 private:
  RVDocumentLoader() = default;

  struct Memo {
    std::string first, second, document;
    KPDictionary* result = nullptr;

    bool matches(std::string_view a, std::string_view b, std::string_view doc) const {
      return result && first == a && second == b && document == doc;
    }
  };

  std::map<std::string, std::unique_ptr<RVSceneNode>, std::less<>> scenes_;
  Memo sprite_, sheet_, animation_;
};
