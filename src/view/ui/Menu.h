#pragma once

#include "view/popUps/PopUp.h"

// An in-game menu: like a pop-up, placed at a given point and without pausing play; it also comes to the
// front on its model's "bring_to_front".
class Menu : public PopUp {
  public:
    Menu(std::shared_ptr<IModel> model, std::shared_ptr<IController> controller);

  private:
    platform::Connection toFront_;
};
