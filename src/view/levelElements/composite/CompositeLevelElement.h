#pragma once

#include <memory>
#include <string>

#include "view/levelElements/LevelElement.h"

// A device made of level elements (cannons, barrows, the swing): the parts are its children, filled by
// the level builder from the composite template of the same class name, in template order. The physics
// world gives the composite no body of its own: it embodies the parts in one holder at the composite's
// place, and the composite's adapter joins them. A part's role is its instance name; getChildById finds
// the first part whose instance name contains the text.
class CompositeLevelElement : public LevelElement {
  public:
    explicit CompositeLevelElement(std::shared_ptr<IModel> aModel = nullptr,
                                   std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {}

    // Stores the action and gives it to every part present now (a part added later keeps its own).
    void setTouchAction(std::string action) override;

    bool isRightSide() const { return isRightSide_; }
    void setIsRightSide(bool v) { isRightSide_ = v; }

  private:
    bool isRightSide_ = true;
};
