#pragma once

#include <memory>

#include "view/levelElements/settings/AdapterLevelElement.h"

// The behaviour of everything that vanishes when triggered: ice and green blocks (tapped), fragile and
// wooden pieces (by a reaction of their definition), and the bonus star (collected).
//
// activateElement marks the element; any number of triggers before the next step mark it once. The next
// step shows the element's removal clip ("create_animation" at the element's position moved by
// pCorrect), reports the removal ("after_removed_element", which counts a bonus star), plays the
// element's removal sound (soundRemoveId; none plays nothing) and destroys the element.
//
// pCorrect starts at the element's position when the adapter is made, which is the origin: elements are
// placed after their adapter exists. Element classes may move it.
class AdapterLevelElementRemovable : public AdapterLevelElement {
  public:
    explicit AdapterLevelElementRemovable(const std::shared_ptr<LevelElement>& levelElement);

    void activateElement() override { marked_ = true; }

    bool isMarked() const { return marked_; }

  protected:
    void tickTimer(double step) override;

  private:
    bool marked_ = false;
};
