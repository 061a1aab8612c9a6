/*
 * A pop-up type of its own that adds nothing to PopUp.
 */
#pragma once

#include "view/popUps/PopUp.h"

class PopUpChooseHouse : public PopUp {
  public:
    using PopUp::PopUp;
};
