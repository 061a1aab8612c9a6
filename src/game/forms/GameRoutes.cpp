/*
 * Decides where each link leads. The portal is tried first, and a fixed address opens when it is
 * absent or its call throws; more games and the walkthrough skip the portal on mobile. The web
 * walkthrough has no address to fall back on, so there a failure is only logged.
 */
#include "game/forms/GameRoutes.h"

#include <exception>
#include <functional>
#include <nlohmann/json.hpp>

#include "TolvaniApi.h"
#include "VelmoraGameFrameworkAddons.h"
#include "game/forms/GameFormTools.h"
#include "game/games/GameEngine.h"
#include "game/games/GamePortal.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace {

// Asks the portal; false when there is none or the call failed.
bool portal(const std::function<void(TolvaniApi&)>& call) {
    const auto& api = GamePortal::api();
    if (!api)
        return false;
    // A throwing call is logged and gives false, so callers treat it like a missing portal and
    // take their fallback. Exceptions not derived from std::exception pass through to the caller.
    try {
        call(*api);
        return true;
    } catch (const std::exception& error) {
        VelmoraTraceModule::instance().log({"GameRoutes: the portal failed", error.what()});
        return false;
    }
}

}  // namespace

void GameRoutes::open(const std::string& url) {
    VelmoraGameFrameworkAddons::instance().getUrl(url);
}

void GameRoutes::moreGames(const std::string& webFallback) {
    if (GameFormTools::mobile()) {
        // A mobile device that is not Android gets the iOS store address.
        open(GameFormTools::android() ? GameEngine::ANDROID_STORE_URL : GameEngine::IOS_STORE_URL);
        return;
    }
    if (!portal([](TolvaniApi& api) { api.navigateMoreGames(); }))
        open(webFallback);
}

void GameRoutes::iosGame() {
    if (!portal([](TolvaniApi& api) { api.navigateIosGame(); }))
        open(GameEngine::FULL_IOS_APP_URL);
}

void GameRoutes::androidGame() {
    if (!portal([](TolvaniApi& api) { api.navigateAndroidGame(); }))
        open(GameEngine::FULL_AND_APP_URL);
}

void GameRoutes::portalGame() {
    if (!portal([](TolvaniApi& api) { api.navigateGame(); }))
        open(GameEngine::PUBLISHER_SITE_URL);
}

void GameRoutes::walkthrough() {
    if (GameFormTools::mobile()) {
        open(GameEngine::GAME_INTRO_VIDEO);
        return;
    }
    if (!portal([](TolvaniApi& api) { api.navigateWalkthrough(); }))
        VelmoraTraceModule::instance().log({"GameRoutes: the walkthrough needs the portal"});
}
