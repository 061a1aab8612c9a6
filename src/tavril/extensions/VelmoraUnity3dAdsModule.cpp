/*
 * Shows video ads through a service looked up once at construction and reports each outcome to the
 * caller's handler. showIntersitial() records an attempt, subscribes it to the service's two end
 * signals and starts the video; finish() then settles it. Exceptions from the service's calls
 * become a false answer or are swallowed.
 */
#include "tavril/extensions/VelmoraUnity3dAdsModule.h"

#include <algorithm>

#include "VelmoraGameFrameworkAddons.h"
#include "platform/extensions/ExtensionRegistry.h"
#include "platform/extensions/UnityAdsExtension.h"

// One pending request: its handler and the two subscriptions that can settle it.
struct VelmoraUnity3dAdsModule::Attempt {
    Handler handler;
    platform::Connection completed;
    platform::Connection closed;
};

VelmoraUnity3dAdsModule::VelmoraUnity3dAdsModule(Token) {
    lookUp(EXTENSION);
    service_ = platform::ExtensionRegistry::instance().findAs<platform::UnityAdsExtension>(EXTENSION);
}

bool VelmoraUnity3dAdsModule::isSupport() const {
    if (!service_)
        return false;
    try {
        return service_->isSupported();
    } catch (...) {
        return false;
    }
}

bool VelmoraUnity3dAdsModule::isVideoReady() const {
    // This check also guarantees that service_ is not null below.
    if (!isSupport())
        return false;
    try {
        return service_->isReady();
    } catch (...) {
        return false;
    }
}

void VelmoraUnity3dAdsModule::init(const std::optional<std::string>& gameId) {
    if (!gameId || gameId->empty() || !service_)
        return;
    auto& addons = VelmoraGameFrameworkAddons::instance();
    if (!addons.isIOs() && !addons.isAndroid())
        return;
    try {
        service_->setGameId(*gameId);
    } catch (...) {
        // The service stays without a game id and shows nothing.
    }
}

void VelmoraUnity3dAdsModule::showIntersitial(Handler handler) {
    if (!isVideoReady()) {
        if (handler)
            handler(false);
        return;
    }
    auto attempt = std::make_shared<Attempt>();
    attempt->handler = std::move(handler);
    // The slots hold weak pointers so that a subscription does not keep its own attempt alive.
    std::weak_ptr<Attempt> weak = attempt;
    attempt->completed = service_->videoCompleted.connect([this, weak] {
        if (auto a = weak.lock())
            finish(a, true);
    });
    attempt->closed = service_->videoClosed.connect([this, weak] {
        if (auto a = weak.lock())
            finish(a, false);
    });
    // The attempt must be listed before show(), because finish() ignores unlisted attempts and a
    // signal raised during show() would go unanswered.
    attempts_.push_back(attempt);
    try {
        service_->show();
    } catch (...) {
        finish(attempt, false);
    }
}

void VelmoraUnity3dAdsModule::finish(const std::shared_ptr<Attempt>& attempt, bool watched) {
    auto it = std::find(attempts_.begin(), attempts_.end(), attempt);
    if (it == attempts_.end())
        return;
    // Removal comes before the handler runs, so a second signal finds nothing to settle and the
    // handler can request another video.
    attempts_.erase(it);
    attempt->completed.disconnect();
    attempt->closed.disconnect();
    if (auto handler = std::move(attempt->handler))
        handler(watched);
}
