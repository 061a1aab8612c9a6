#pragma once

#include "view/ComponentView.h"

// A pop-up's backdrop: created on the stage, then moved to index 1 of its parent (above the first child
// added before it). Also created when it is added to a parent.
class PopUpDefaultBackGround : public ComponentView {
  public:
    using ComponentView::ComponentView;
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
};
