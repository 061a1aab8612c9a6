#pragma once

#include "view/levelElements/LevelElement.h"
#include "view/levelElements/settings/AdapterRegistry.h"
#include "view/levelElements/settings/IAdapterLevelElement.h"

// A beam pinned to the world at the side its definition's joint tag names ("left", "right" or "center"),
// about which it turns. The three classes differ only in their definitions.
class LevelElementBeamJoint : public LevelElement {
  public:
    explicit LevelElementBeamJoint(std::shared_ptr<IModel> aModel = nullptr,
                                   std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {}
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override {
        LevelElement::create(addToStage, ownContainer);
        setAdapter(AdapterRegistry::make("AdapterLevelElementWorldJoint",
                                         std::static_pointer_cast<LevelElement>(shared_from_this())));
        if (auto a = adapter())
            a->activateElement();
    }
};

class LevelElementBeamLeftJoint : public LevelElementBeamJoint {
  public:
    using LevelElementBeamJoint::LevelElementBeamJoint;
};

class LevelElementBeamRightJoint : public LevelElementBeamJoint {
  public:
    using LevelElementBeamJoint::LevelElementBeamJoint;
};

class LevelElementBeamCenterJoint : public LevelElementBeamJoint {
  public:
    using LevelElementBeamJoint::LevelElementBeamJoint;
};
