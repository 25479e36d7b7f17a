/*
 * Reads a button's name through its sprite handle, clears its texts and parses the number in a
 * name.
 */
#include "menus/menu_texts.h"

#include <cctype>

#include "loader/nodes/sprite.h"

// The view points into the sprite's own string, so it must not outlive the sprite.
std::string_view buttonName(const MenuButton& button) {
  const KPSprite* sprite = platform::resolveAs<KPSprite>(button.sprite);
  return sprite ? std::string_view(sprite->kpUniqueName) : std::string_view();
}

void removeButtonTexts(MenuButton& button) {
  for (platform::ObjectHandle* text : {&button.buttonText, &button.buttonTime}) {
    if (platform::DisplayObject* old = platform::resolve(*text)) old->removeSelf();
    *text = {};
  }
}

int firstNumberInName(std::string_view name) {
  std::size_t at = 0;
  while (at < name.size() && !std::isdigit(static_cast<unsigned char>(name[at]))) ++at;
  int number = 0;
  // The bound stops overflow: at most six significant digits are taken. "A07b12" gives 7.
  for (; at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])) && number < 100000; ++at)
    number = number * 10 + (name[at] - '0');
  return number;
}
