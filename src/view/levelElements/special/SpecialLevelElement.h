#pragma once

#include <memory>
#include <string>

#include "view/levelElements/LevelElement.h"
#include "view/levelElements/special/SpecialElementSettings.h"

// A level element class that only configures the element base from its row of the special element table:
// touch action and flags when it is constructed; removal clip, size corrections, pivots, picture playing
// and its behaviour adapter when it is created.
//
// The physics world creates some elements twice (a moving part of a composite is created in the
// composite's holder and again when it moves onto the physics world view). The configuration is made
// once: a later create keeps the corrected shape size, the pivots and the adapter of the first.
class SpecialLevelElement : public LevelElement {
  public:
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;

    const SpecialElementSettings& settings() const { return settings_; }

  protected:
    SpecialLevelElement(const std::string& className, std::shared_ptr<IModel> aModel,
                        std::shared_ptr<IController> aController);

  private:
    void configure();

    const SpecialElementSettings& settings_;
    bool configured_ = false;
    double configuredWidth_ = 0;
    double configuredHeight_ = 0;
};

// A special element class that adds nothing to its table row; its C++ name is its class name, which the
// loss rule, the picture lookup and elements made during play go by.
#define TB_SPECIAL_ELEMENT_CLASS(Name)                                                 \
    class Name final : public SpecialLevelElement {                                    \
      public:                                                                          \
        explicit Name(std::shared_ptr<IModel> aModel = nullptr,                        \
                      std::shared_ptr<IController> aController = nullptr)              \
            : SpecialLevelElement(#Name, std::move(aModel), std::move(aController)) {} \
    }
