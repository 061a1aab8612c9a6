#pragma once

#include <string>

#include "view/levelElements/LevelElement.h"
#include "view/levelElements/settings/AdapterRegistry.h"

// A block that grows to its picture's size when tapped and shrinks back to its layout size at the next tap
// (its adapter, named by the class, does the resizing). Its body stands at the layout position without the
// centring of its definition. The classes differ only in their pictures and adapters.
class LevelElementResizable : public LevelElement {
  public:
    LevelElementResizable(std::shared_ptr<IModel> aModel, std::shared_ptr<IController> aController,
                          std::string adapterName)
        : LevelElement(std::move(aModel), std::move(aController)), adapterName_(std::move(adapterName)) {
        setTouchAction(TOUCH_ACTION_ACTIVATE_ELEMENT);
        setIsResizable(true);
    }
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override {
        LevelElement::create(addToStage, ownContainer);
        setAdapter(
            AdapterRegistry::make(adapterName_, std::static_pointer_cast<LevelElement>(shared_from_this())));
    }

  private:
    std::string adapterName_;
};

#define TB_RESIZABLE_CLASS(Name, Adapter)                                                  \
    class Name : public LevelElementResizable {                                            \
      public:                                                                              \
        explicit Name(std::shared_ptr<IModel> aModel = nullptr,                            \
                      std::shared_ptr<IController> aController = nullptr)                  \
            : LevelElementResizable(std::move(aModel), std::move(aController), Adapter) {} \
    };

TB_RESIZABLE_CLASS(LevelElementResizeBigBox, "AdapterLevelElementResizableBox")
TB_RESIZABLE_CLASS(LevelElementResizeRect, "AdapterLevelElementResizableRect")
TB_RESIZABLE_CLASS(LevelElementResizeBigRect, "AdapterLevelElementResizableRect")
TB_RESIZABLE_CLASS(LevelElementResizeCircle, "AdapterLevelElementResizableCircle")
TB_RESIZABLE_CLASS(LevelElementResizeBigCircle, "AdapterLevelElementResizableCircle")

#undef TB_RESIZABLE_CLASS
