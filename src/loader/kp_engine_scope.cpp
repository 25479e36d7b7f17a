/*
 * Keeps a list of the live scopes and binds the shared settings to the engine of the newest one,
 * or to null once the list is empty.
 */
#include "loader/kp_engine_scope.h"

#include <algorithm>
#include <vector>

#include "loader/kp_settings.h"
#include "loader/nodes/rv_document_loader.h"

namespace {

std::vector<const KPEngineScope*>& liveScopes() {
  static std::vector<const KPEngineScope*> scopes;
  return scopes;
}

}  // namespace

void KPEngineScope::bindNewest() {
  const auto& scopes = liveScopes();
  KPSettings::sharedInstance().bindEngine(scopes.empty() ? nullptr : &scopes.back()->engine());
}

KPEngineScope::KPEngineScope(platform::Engine& engine) : engine_(engine) {
  liveScopes().push_back(this);
  bindNewest();
}

KPEngineScope::~KPEngineScope() {
  auto& scopes = liveScopes();
  // Searched by address, because a scope may end before newer ones do; rebinding then leaves the
  // newest survivor in charge.
  scopes.erase(std::find(scopes.begin(), scopes.end(), this));
  bindNewest();
  if (!scopes.empty()) return;
  KPSettings& settings = KPSettings::sharedInstance();
  settings.allKPMainLayers.clear();
  settings.batchNodesSizes.clear();
  RVDocumentLoader::sharedInstance().clearInfo();
}
