#pragma once

#include "view/ComponentView.h"

// A level's backdrop: created on the stage whatever it is asked, then moved to the bottom of its parent.
// It is created only by an explicit create, not by being added to a parent.
class LevelBackGround : public ComponentView {
  public:
    using ComponentView::ComponentView;
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;

  protected:
    void onInit(platform::display::Event&) override {}
};
