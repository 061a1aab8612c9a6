/*
 * Hands a composite's touch action down to its children, passing over null entries.
 */
#include "view/levelElements/composite/CompositeLevelElement.h"

void CompositeLevelElement::setTouchAction(std::string action) {
    LevelElement::setTouchAction(action);
    for (const auto& part : getAllChildren())
        if (part)
            part->setTouchAction(action);
}
