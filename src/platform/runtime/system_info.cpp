/*
 * Asks SDL for the platform's name and the user's language.
 */
#include "platform/runtime/system_info.h"

#include <SDL.h>

namespace platform {

std::string operatingSystemName() { return SDL_GetPlatform(); }

std::string preferredLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return "";
  std::string language = locales[0].language ? locales[0].language : "";
  // The language is already copied, since this frees the list's strings too.
  SDL_free(locales);
  return language;
}

}  // namespace platform
