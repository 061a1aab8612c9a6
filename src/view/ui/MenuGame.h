/*
 * A Menu under its own type, with nothing added.
 */
#pragma once

#include "view/ui/Menu.h"

class MenuGame : public Menu {
  public:
    using Menu::Menu;
};
