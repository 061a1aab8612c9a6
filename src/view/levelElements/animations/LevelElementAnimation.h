#pragma once

#include <string>

#include "view/levelElements/LevelElement.h"

// The base of the effect clips: a level element without record, body or touch that shows the frames
// "Asset" + its class name, one frame per tick. The per-tick update removes it at its last frame, or holds
// it there when a subclass clears removeOnEndContentFrame and sets stopOnEndContentFrame.
//
// Being put on the stage does not create a clip: the effect command that builds it calls create(true,
// container) itself. A clip whose classId is empty gets no picture and never plays; it stays registered
// until the level is cleared.
class LevelElementAnimation : public LevelElement {
  public:
    LevelElementAnimation();

    const std::string& classId() const { return classId_; }

  protected:
    // Concrete clips: "Asset" + the clip's class name.
    void setClassId(std::string id) { classId_ = std::move(id); }
    // A held clip: stays on its last frame instead of leaving.
    void holdOnLastFrame();

    void createContent() override;
    void onInit(platform::display::Event&) override {}

  private:
    std::string classId_;
};
