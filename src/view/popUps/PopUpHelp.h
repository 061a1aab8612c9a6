#pragma once

#include "view/popUps/PopUp.h"

// The help pop-up: its params name the help page; its "AssetInterfaceHelpPictures" child shows that page
// (page 1 is the first frame; a page below 1 counts as 1, one past the last frame leaves the picture as it
// is, a layout without the child shows nothing more).
class PopUpHelp : public PopUp {
  public:
    using PopUp::PopUp;
    void showParams() override;
};
