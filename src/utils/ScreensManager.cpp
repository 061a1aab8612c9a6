/*
 * Turns short names into stored asset names and passes the request on to ScreensRepository, which
 * holds the layout and texture sources. ScreensRepository calls back into the clip maker here for
 * composite parts that have no content yet.
 */
#include "utils/ScreensManager.h"

#include <nlohmann/json.hpp>

#include "platform/display/MovieClip.h"
#include "tavril/VelmoraGameFramework.h"
#include "utils/ScreensRepository.h"
#include "view/GlobalTimer.h"
#include "view/IViewObject.h"

std::string ScreensManager::assetName(const std::string& name) {
    // The word counts anywhere in the name, not just in front: "PopUpWin" becomes "AssetPopUpWin",
    // which a second call leaves alone.
    return name.find("Asset") == std::string::npos ? "Asset" + name : name;
}

std::vector<std::shared_ptr<IViewObject>> ScreensManager::getCompletedScreenElements(
    const std::string& name) {
    return ScreensRepository::getInstance().getRasteredObject(assetName(name));
}

bool ScreensManager::hasScreenElements(const std::string& name) const {
    return ScreensRepository::getInstance().hasContent(assetName(name));
}

std::shared_ptr<platform::display::MovieClip> ScreensManager::getGameElementMCByName(
    const std::string& className) const {
    const std::string name = assetName(className);
    auto textures = ScreensRepository::getInstance().textures(name);
    // Stops here so that a MovieClip is never made from an empty picture list; callers must handle
    // the null.
    if (textures.empty()) {
        VelmoraGameFramework::instance().log({"Warning. ScreensManager: no pictures of '" + name + "'"});
        return nullptr;
    }
    return std::make_shared<platform::display::MovieClip>(std::move(textures),
                                                          GlobalTimer::nativeFrameRate());
}
