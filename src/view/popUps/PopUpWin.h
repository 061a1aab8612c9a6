/*
 * Inherits PopUp's constructors and behaviour without any change.
 */
#pragma once

#include "view/popUps/PopUp.h"

class PopUpWin : public PopUp {
  public:
    using PopUp::PopUp;
};
