// menu_texts: small helpers the screens share for their buttons and the texts on them.
#pragma once
#include <string_view>

#include "app/shared_records.h"

// The button's unique name; "" when its sprite is gone.
std::string_view buttonName(const MenuButton& button);

// Removes the label and time texts a button carries.
void removeButtonTexts(MenuButton& button);

// The number in a prison button's name: its first run of decimal digits; 0 when it has none.
int firstNumberInName(std::string_view name);
