/*
 * Puts a banner and a full-screen ad on the runtime's stage and turns their separate signals into
 * one begin/finished pair of events. Each set-up looks the extension up again, creates the new ad,
 * retires the old one and then connects the signals to onBegin() and onEnd(). Two flags carry the
 * state: show_ holds the last hide() or show() request, and begin_ tells whether an action is
 * under way. Exceptions from the extension are caught here, so callers see a log line, a false
 * result or no effect.
 */
#include "tavril/extensions/VelmoraAdobeIAdsModule.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "VelmoraGameFrameworkAddons.h"
#include "VelmoraGameFrameworkAddonsEvents.h"
#include "platform/extensions/ExtensionRegistry.h"
#include "platform/extensions/StageAdsExtension.h"
#include "tavril/extensions/VelmoraDebugTrace.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace {
constexpr const char* kMissing = "iAds::Error INI iAds System. Exctension should be in PACKAGE";
}

VelmoraAdobeIAdsModule::VelmoraAdobeIAdsModule(Token) {}

// ext_ is overwritten even when nothing is found, so after a failed lookup supported() returns
// false. An empty error text with a null result is reported as a wrong interface.
void VelmoraAdobeIAdsModule::lookUpExtension() {
    const std::string error = lookUp(EXTENSION);
    ext_ = platform::ExtensionRegistry::instance().findAs<platform::StageAdsExtension>(EXTENSION);
    if (!ext_)
        throw std::runtime_error(error.empty() ? "Error: the stage-ad extension has another interface"
                                               : error);
}

bool VelmoraAdobeIAdsModule::supported() const {
    if (!ext_)
        return false;
    try {
        return ext_->isSupported();
    } catch (...) {
        return false;
    }
}

void VelmoraAdobeIAdsModule::iniBannerAd(std::uint32_t position) {
    auto& trace = VelmoraTraceModule::instance();
    if (position == 0) {
        trace.log({"iAds::Disabled"});
    } else {
        try {
            lookUpExtension();
            // The new banner is created before the old one is touched, so a failed creation leaves
            // the old banner in place with its signals.
            auto banner = ext_->createBanner();
            if (!banner)
                throw std::runtime_error("Error: the stage-ad extension made no banner");
            // The banner it replaces would stay on the stage out of reach of hide().
            if (banner_) {
                bannerStarted_.disconnect();
                bannerComplete_.disconnect();
                try {
                    banner_->setStage(nullptr);
                } catch (...) {
                }
            }
            banner_ = std::move(banner);
            banner_->setAlignment(position == 1 ? "top" : "bottom");
            banner_->setStage(VelmoraGameFrameworkAddons::instance().stage());
            trace.log({"Adobe iAds::Initialised"});
            // The banner has just been put on the stage, so a hide() asked for before the set-up
            // is applied again here.
            if (!show_)
                hide();
        } catch (...) {
            trace.log({kMissing, velmoraErrorText(std::current_exception())});
        }
    }
    if (banner_) {
        // Listening again replaces the earlier registration, so each report is heard once.
        bannerStarted_ = banner_->actionStarted.connect([this] { onBegin(); });
        bannerComplete_ = banner_->actionComplete.connect([this] { onEnd(); });
    }
}

bool VelmoraAdobeIAdsModule::iniFullScreenAd() {
    auto& trace = VelmoraTraceModule::instance();
    try {
        lookUpExtension();
        auto ad = ext_->createFullScreenAd();
        if (!ad)
            throw std::runtime_error("Error: the stage-ad extension made no full-screen ad");
        if (fullScreen_) {
            fullStarted_.disconnect();
            fullComplete_.disconnect();
            fullFailed_.disconnect();
            fullUnloaded_.disconnect();
            try {
                fullScreen_->removeFromStage();
            } catch (...) {
            }
        }
        fullScreen_ = std::move(ad);
        fullScreen_->addToStage(VelmoraGameFrameworkAddons::instance().stage());
        trace.log({"Adobe iAds::Initialised"});
        fullStarted_ = fullScreen_->actionStarted.connect([this] { onBegin(); });
        fullComplete_ = fullScreen_->actionComplete.connect([this] { onEnd(); });
        // A failed load or an unload also counts as an end, so that begin_ does not stay set when
        // no completion arrives. If several of these signals follow one another, onEnd() announces
        // only the first.
        fullFailed_ = fullScreen_->failedToLoad.connect([this] { onEnd(); });
        fullUnloaded_ = fullScreen_->unloaded.connect([this] { onEnd(); });
        return true;
    } catch (...) {
        trace.log({kMissing, velmoraErrorText(std::current_exception())});
        return false;
    }
}

void VelmoraAdobeIAdsModule::hide() {
    // The wish is stored before the checks, so it is kept even when there is no banner yet;
    // iniBannerAd() reads it later.
    show_ = false;
    if (!supported() || !banner_)
        return;
    try {
        banner_->setStage(nullptr);
    } catch (...) {
    }
}

void VelmoraAdobeIAdsModule::show() {
    show_ = true;
    if (!supported() || !banner_)
        return;
    try {
        banner_->setStage(VelmoraGameFrameworkAddons::instance().stage());
    } catch (...) {
    }
}

void VelmoraAdobeIAdsModule::setTmpShow(bool on) {
    // show_ is read but not changed, so after hide() a temporary show has no effect.
    if (!show_ || !supported() || !banner_)
        return;
    try {
        banner_->setStage(on ? VelmoraGameFrameworkAddons::instance().stage() : nullptr);
    } catch (...) {
    }
}

void VelmoraAdobeIAdsModule::onBegin() {
    // Tracking comes before the check, so each start is counted even when no event follows. If the
    // banner starts and then the full-screen ad, two starts are tracked but one IADS_BEGIN is
    // dispatched.
    VelmoraGameFrameworkAddons::instance().trackEvent("ad_action_begin");
    if (begin_)
        return;
    VelmoraTraceModule::instance().log({"iAds::Begin"});
    begin_ = true;
    dispatchEventWith(VelmoraGameFrameworkAddonsEvents::IADS_BEGIN);
}

void VelmoraAdobeIAdsModule::onEnd() {
    VelmoraGameFrameworkAddons::instance().trackEvent("ad_action_finished");
    if (!begin_)
        return;
    VelmoraTraceModule::instance().log({"iAds::Finished"});
    // The flag is cleared before the dispatch, so a listener that asks actionPending() already
    // gets false.
    begin_ = false;
    dispatchEventWith(VelmoraGameFrameworkAddonsEvents::IADS_FINISHED);
}
