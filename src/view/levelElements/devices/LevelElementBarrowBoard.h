#pragma once

#include "view/levelElements/LevelElement.h"
#include "view/levelElements/settings/AdapterRegistry.h"

// A barrow's wooden tray: removable (box-break clip and the wood sound) when a reaction of its definition
// activates it; it has no touch action. Not marked as a composite part, so it acts alone.
class LevelElementBarrowBoard : public LevelElement {
  public:
    explicit LevelElementBarrowBoard(std::shared_ptr<IModel> aModel = nullptr,
                                     std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {}
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override {
        LevelElement::create(addToStage, ownContainer);
        setAnimationClassName("AnimationDestroyBox");
        setSoundRemoveId("AssetSound04");
        setAdapter(AdapterRegistry::make("AdapterLevelElementRemovable",
                                         std::static_pointer_cast<LevelElement>(shared_from_this())));
    }
};
