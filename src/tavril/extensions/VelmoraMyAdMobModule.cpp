/*
 * Runs interstitial ads as separate attempts, each answered at most once through its handler.
 * init() fetches and starts the ad service; showIntersitial() then either answers false at once or
 * records an attempt and listens for the service's reports, which finish() settles. Both routes
 * end by requesting the next ad. Exceptions from starting, showing or loading are caught here and
 * become a trace line, a false answer or nothing.
 */
#include "tavril/extensions/VelmoraMyAdMobModule.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "VelmoraGameFrameworkAddons.h"
#include "platform/extensions/AdMobExtension.h"
#include "platform/extensions/ExtensionRegistry.h"
#include "tavril/extensions/VelmoraDebugTrace.h"

// One pending attempt with its handler and its three listeners; attempts_ keeps it alive until
// finish() takes it out.
struct VelmoraMyAdMobModule::Attempt {
    Handler handler;
    platform::Connection closed;
    platform::Connection left;
    platform::Connection failed;
};

VelmoraMyAdMobModule::VelmoraMyAdMobModule(Token) {}

void VelmoraMyAdMobModule::init(const std::optional<std::string>& appId,
                                const std::optional<std::string>& bannerId,
                                const std::optional<std::string>& interstitialId) {
    try {
        service_ = platform::ExtensionRegistry::instance().findAs<platform::AdMobExtension>(EXTENSION);
        if (!service_)
            throw std::runtime_error(lookUp(EXTENSION));
        service_->start(VelmoraGameFrameworkAddons::instance().stage(), appId.value_or(""));
        // Set only after start() has returned, so an exception there leaves the module unsupported
        // although service_ is already set. An exception from the slot preparation below does not
        // undo it.
        support_ = true;
        if (bannerId || interstitialId) {
            if (bannerId)
                service_->prepareBanner(*bannerId);
            if (interstitialId) {
                service_->prepareInterstitial(*interstitialId);
                initNewInterstitialBanner();
            }
            traces_.clear();
            traces_.push_back(service_->adLoaded.connect([] { velmoraDebugTrace({"AD_LOADED"}); }));
            traces_.push_back(service_->adFailed.connect([] { velmoraDebugTrace({"AD_FAILED"}); }));
        }
    } catch (...) {
        velmoraDebugTrace({"Erro init Admob", velmoraErrorText(std::current_exception())});
    }
}

void VelmoraMyAdMobModule::showIntersitial(Handler handler) {
    bool loaded = false;
    if (support_ && service_) {
        try {
            loaded = service_->isInterstitialLoaded();
        } catch (...) {
            loaded = false;
        }
    }
    if (!loaded) {
        if (handler)
            handler(false);
        initNewInterstitialBanner();
        return;
    }
    auto attempt = std::make_shared<Attempt>();
    attempt->handler = std::move(handler);
    // The listeners hold the attempt weakly because the attempt stores their connections; a strong
    // reference could make it keep itself alive.
    std::weak_ptr<Attempt> weak = attempt;
    auto on = [this, weak](bool shown) {
        return [this, weak, shown] {
            if (auto a = weak.lock())
                finish(a, shown);
        };
    };
    attempt->closed = service_->adClosed.connect(on(true));
    attempt->left = service_->leftApplication.connect(on(true));
    attempt->failed = service_->adFailed.connect(on(false));
    // Listed before the show call, because finish() ignores an attempt that is not in the list; a
    // report made during showInterstitial() is thus answered too.
    attempts_.push_back(attempt);
    try {
        service_->showInterstitial();
    } catch (...) {
        // An ad that cannot be shown is an attempt that failed.
        finish(attempt, false);
    }
}

void VelmoraMyAdMobModule::finish(const std::shared_ptr<Attempt>& attempt, bool shown) {
    auto it = std::find(attempts_.begin(), attempts_.end(), attempt);
    if (it == attempts_.end())
        return;  // answered already
    // Taken out before the handler runs. If the service reports a failure and showInterstitial()
    // also throws, the second finish() finds nothing and the handler is not called again.
    attempts_.erase(it);
    attempt->closed.disconnect();
    attempt->left.disconnect();
    attempt->failed.disconnect();
    if (auto handler = std::move(attempt->handler))
        handler(shown);
    initNewInterstitialBanner();
}

void VelmoraMyAdMobModule::initNewInterstitialBanner() {
    if (!support_ || !service_)
        return;
    try {
        service_->loadInterstitial();
    } catch (...) {
        // The next attempt asks again.
    }
}

void VelmoraMyAdMobModule::hideBanner() {
    if (!support_ || !service_)
        return;
    try {
        service_->disposeBanner();
    } catch (...) {
        // Nothing to dispose of.
    }
}
