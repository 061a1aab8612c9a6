#pragma once

#include <memory>
#include <string>

#include "view/levelElements/LevelElement.h"

// The root of a device made of several level elements (cannons, barrows, the swing): it has no body and no
// picture of its own; its parts are its children, found by role with getChildById (the first part whose
// instance name holds the text). The root's behaviour adapter joins the parts once they have bodies.
class CompositeLevelElement : public LevelElement {
  public:
    explicit CompositeLevelElement(std::shared_ptr<IModel> aModel = nullptr,
                                   std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {}

    // Stores the action and gives it to every part present now.
    void setTouchAction(std::string action) override;

    // The side the device faces (cannons).
    bool isRightSide() const { return isRightSide_; }
    void setIsRightSide(bool v) { isRightSide_ = v; }

  private:
    bool isRightSide_ = true;
};
