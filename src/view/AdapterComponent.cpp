/*
 * Asks the screen manager for the composite's objects and hands each over; without a composite
 * nothing happens.
 */
#include "view/AdapterComponent.h"

#include "utils/ScreensManager.h"
#include "view/ComponentView.h"

void AdapterComponent::request() {
    if (!composite_)
        return;
    for (auto& object : ScreensManager::getInstance().getCompletedScreenElements(composite_->id()))
        composite_->add(std::move(object));
}
