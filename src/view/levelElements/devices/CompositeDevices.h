#pragma once

#include <string>

#include "view/levelElements/composite/CompositeLevelElement.h"
#include "view/levelElements/settings/AdapterRegistry.h"

// The composite roots of the barrows, the swing and the heavy barrel: each only makes the adapter that
// joins its parts (named by the class). None sets a touch action, so every part keeps its own.
class CompositeDevice : public CompositeLevelElement {
  public:
    CompositeDevice(std::shared_ptr<IModel> aModel, std::shared_ptr<IController> aController,
                    std::string adapterName)
        : CompositeLevelElement(std::move(aModel), std::move(aController)),
          adapterName_(std::move(adapterName)) {}
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override {
        CompositeLevelElement::create(addToStage, ownContainer);
        setAdapter(
            AdapterRegistry::make(adapterName_, std::static_pointer_cast<LevelElement>(shared_from_this())));
    }

  private:
    std::string adapterName_;
};

#define TB_COMPOSITE_DEVICE(Name, Adapter)                                           \
    class Name : public CompositeDevice {                                            \
      public:                                                                        \
        explicit Name(std::shared_ptr<IModel> aModel = nullptr,                      \
                      std::shared_ptr<IController> aController = nullptr)            \
            : CompositeDevice(std::move(aModel), std::move(aController), Adapter) {} \
    };

TB_COMPOSITE_DEVICE(CompositeLevelElementSimpleBarrow, "AdapterCompositeBarrow")
TB_COMPOSITE_DEVICE(CompositeLevelElementBarrowTr, "AdapterCompositeBarrowTr")
TB_COMPOSITE_DEVICE(CompositeLevelElementSwing, "AdapterCompositeSwing")
TB_COMPOSITE_DEVICE(CompositeLevelElementTonna, "AdapterCompositeTonna")

#undef TB_COMPOSITE_DEVICE
