#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tavril/VelmoraSingleton.h"

class IViewObject;

namespace platform::display {
class MovieClip;
}

// The level builder's entry: the objects of a stored layout by name, and the picture clip of a class.
class ScreensManager : public VelmoraSingleton<ScreensManager> {
  public:
    explicit ScreensManager(Token) {}
    static ScreensManager& getInstance() { return instance(); }

    // The objects of the layout "Asset" + name (a name that contains "Asset" is used as it is), in
    // layout order; empty when there is no such layout.
    std::vector<std::shared_ptr<IViewObject>> getCompletedScreenElements(const std::string& name);
    // Whether getCompletedScreenElements would give anything, without building it.
    bool hasScreenElements(const std::string& name) const;
    // A new clip of every game-atlas picture of the class ("Asset" put in front when missing), neither
    // shown nor stepped; null (with a warning) when the atlas has none.
    std::shared_ptr<platform::display::MovieClip> getGameElementMCByName(const std::string& className) const;

    static std::string assetName(const std::string& name);
};
