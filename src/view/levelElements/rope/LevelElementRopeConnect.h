#pragma once

#include "view/levelElements/LevelElement.h"

// The chain-link clip at an end of a drawn rope: a looping clip of the game atlas pictures
// "AssetLevelElementChainPart1", stepped by the view registry at 31 pictures a second, centred on its
// position and never touched. It has a fresh, empty record and is no physics object, so a level clear
// takes it away with the other views of the play field. Made only by an explicit create(true).
//
// It stays hidden until the rope places it for the first time, so that it never shows at the play
// field's origin; once isOnPosition is set the rope no longer moves it.
class LevelElementRopeConnect : public LevelElement {
  public:
    static constexpr const char* PICTURE = "AssetLevelElementChainPart1";
    static constexpr double CONTENT_FPS = 31;

    LevelElementRopeConnect();

    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;

    bool isOnPosition() const { return isOnPosition_; }
    void setIsOnPosition(bool v) { isOnPosition_ = v; }
    // Puts the clip at a point of the play field and shows it.
    void placeAt(float x, float y);

  protected:
    void createContent() override;
    void onInit(platform::display::Event&) override {}

  private:
    bool isOnPosition_ = false;
};
