/*
 * Stores the touch action on the root first, then copies it to each non-null child.
 */
#include "view/levelElements/CompositeLevelElement.h"

void CompositeLevelElement::setTouchAction(std::string action) {
    LevelElement::setTouchAction(action);
    for (auto& child : getAllChildren())
        if (child)
            child->setTouchAction(action);
}
