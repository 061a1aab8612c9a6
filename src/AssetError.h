#pragma once

#include <functional>
#include <memory>

#include "platform/runtime/ClassRegistry.h"

namespace platform {
class NativeStage;
}

// The program's error picture "AssetError": a panel telling the player that the game's graphics could not
// start, with a button child "btn" that leads to the game's page on the portal. The main class shows it
// when the GPU display layer fails, which is why it is never drawn by that layer: each build files its
// own picture under the class name (the web build shows it as an element of the hosting page). A build
// that files none has no error picture.
class AssetError {
  public:
    static constexpr const char* CLASS_NAME = "AssetError";
    static constexpr const char* BUTTON = "btn";

    static platform::ClassRegistry<AssetError>& classes();

    virtual ~AssetError() = default;

    // Puts the picture on top of the runtime stage, above the GPU layer. Throws when it cannot.
    virtual void show(platform::NativeStage& stage) = 0;
    // `onClick` runs (from the main queue) for every click on the button child "btn". Throws when the
    // picture has no such button.
    virtual void onButtonClick(std::function<void()> onClick) = 0;
};
