/*
 * Behaves exactly as PopUp, under a separate type.
 */
#pragma once

#include "view/popUps/PopUp.h"

class PopUpFail : public PopUp {
  public:
    using PopUp::PopUp;
};
