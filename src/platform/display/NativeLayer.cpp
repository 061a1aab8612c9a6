/*
 * Turns changes in the layer's tree into stage redraws until the owner is detached.
 */
#include "platform/display/NativeLayer.h"

#include "platform/display/Stage.h"

namespace platform::display {

void NativeLayer::treeChanged() {
    if (owner_)
        owner_->setRequiresRedraw();
}

}  // namespace platform::display
