/*
 * Decides whether an interstitial is due and asks up to two ad networks for it, one after the
 * other. init() leads to settingsLoaded(), which fills the interval, ids and weights that
 * showInterstitial() reads later. pending_ spans the time from the first request to answer(),
 * which records a shown ad and calls the handler. A network may answer after the call has
 * returned, so the callbacks carry the handler, the request time and a lifetime check.
 */
#include "tavril/extensions/VelmoraInterstitialModule.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "VelmoraGameFrameworkAddons.h"
#include "VelmoraGameFrameworkAddonsEvents.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/extensions/VelmoraDebugTrace.h"
#include "tavril/extensions/VelmoraMyAdMobModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/extensions/VelmoraUnity3dAdsModule.h"

namespace {

// An element's text: a missing element reads as the empty text.
std::string textOf(const pugi::xml_node& node, const char* name) {
    // pugixml returns a null node for a missing child and lets it be read like any other, so
    // chained lookups need no checks in between.
    return node.child(name).text().as_string("");
}

// A number as the settings write it: the empty text is 0, a text that is not a number is NaN.
double numberOf(const pugi::xml_node& node, const char* name) {
    std::string text = textOf(node, name);
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return 0;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole trimmed text must be a finite number: " 90 " gives 90, while "60s" and "inf" give
    // NaN.
    if (end != text.c_str() + text.size() || !std::isfinite(value))
        return std::nan("");
    return value;
}

}  // namespace

VelmoraInterstitialModule::VelmoraInterstitialModule(Token) {}

std::string VelmoraInterstitialModule::promoAddress() {
    return VelmoraEnvironment::current().promoHost + "/xml/mobile/" +
           VelmoraGameFrameworkAddons::instance().app_name() + "/promo.xml";
}

void VelmoraInterstitialModule::init() {
    auto& addons = VelmoraGameFrameworkAddons::instance();
    if (!addons.isAir() || loading_)
        return;
    // Stays set after the settings have arrived, so a repeated init() does nothing.
    loading_ = true;
    if (VelmoraEnvironment::current().promoHost.empty()) {
        // No settings host in this build: nothing to ask, as if the settings could not be loaded.
        settingsLoaded(nullptr);
        return;
    }
    const std::string address = promoAddress();
    velmoraDebugTrace({address});
    VelmoraTraceModule::instance().log({address});
    addons.asynLoadXML(
        address, platform::guarded(life_.owner(), [this](std::shared_ptr<const pugi::xml_document> doc) {
            settingsLoaded(doc.get());
        }));
}

// A null doc leaves the interval NaN and the ids unset: the event still goes out, but
// showInterstitial() keeps refusing. Without a promo host this runs inside init(), so a listener
// must be connected before that call.
void VelmoraInterstitialModule::settingsLoaded(const pugi::xml_document* doc) {
    auto& addons = VelmoraGameFrameworkAddons::instance();
    if (doc) {
        for (const pugi::xml_node& item : doc->document_element().children("item")) {
            // Compared as text, so "1.2" does not match "1.2.0".
            if (textOf(item, "version") != addons.app_version())
                continue;
            const pugi::xml_node full = item.child("full");
            // A missing interval reads as 0 and so allows ads; one that is not a number becomes
            // NaN and blocks them.
            delay_ = numberOf(full, "interval");
            const std::string& os = addons.os();
            if (os == VelmoraGameFrameworkAddons::ANDROID || os == VelmoraGameFrameworkAddons::IOS) {
                const pugi::xml_node system = full.child(os.c_str());
                const pugi::xml_node admob = system.child("admob");
                const pugi::xml_node unity = system.child("unity3d");
                // From here a missing id is held as the empty text instead of being unset, and a
                // missing weight is 0.
                admob_.appID = textOf(admob, "appID");
                admob_.keyBanner = textOf(admob, "keyBanner");
                admob_.keyFullScreen = textOf(admob, "keyFullScreen");
                admob_.show = numberOf(admob, "show");
                unity_.gameID = textOf(unity, "gameID");
                unity_.show = numberOf(unity, "show");
            }
            break;
        }
    }
    if (addons.isAndroid() || addons.isIOs()) {
        // Both init() calls come before the ready event, so a listener may ask for an ad at once.
        addons.myadmob().init(admob_.appID, admob_.keyBanner, admob_.keyFullScreen);
        addons.unity3dads().init(unity_.gameID);
        VelmoraTraceModule::instance().log({"VelmoraInterstitial::READY"});
        dispatchEventWith(VelmoraGameFrameworkAddonsEvents::INTERSTITIAL_READY);
    } else {
        dispatchEventWith(VelmoraGameFrameworkAddonsEvents::INTERSTITIAL_ERROR);
    }
}

bool VelmoraInterstitialModule::showInterstitial(Handler handler) {
    const auto& env = VelmoraEnvironment::current();
    const double now = env.clock->nowMs();
    // An unset interval (NaN) fails the comparison, as it should: nothing is shown before settings exist.
    const bool due = !std::isnan(delay_) && (!lastShown_ || *lastShown_ < now - delay_);
    // With an interval of 60000 and an ad last shown at 100000, a request at 160000 is refused and
    // one at 160001 goes ahead.
    if (!due || pending_) {
        if (handler)
            handler(false);
        return false;
    }
    // Set before a network is asked: if it answers within the call, answer() must find the flag
    // set and leave it cleared.
    pending_ = true;
    auto& addons = VelmoraGameFrameworkAddons::instance();
    const double r = (env.random ? env.random() : 0.0) * (admob_.show + unity_.show);
    // With weights 3 and 1, a random value of 0.5 gives r = 2 and AdMob goes first; 0.8 gives 3.2
    // and Unity does. If both weights are 0, or one is NaN, the comparison fails and Unity goes
    // first.
    const bool admobFirst = r < admob_.show;
    using Attempt = std::function<void(std::function<void(bool)>)>;
    Attempt admob = [&addons](std::function<void(bool)> done) { addons.myadmob().showIntersitial(done); };
    Attempt unity = [&addons](std::function<void(bool)> done) { addons.unity3dads().showIntersitial(done); };
    Attempt first = admobFirst ? admob : unity;
    Attempt second = admobFirst ? unity : admob;
    auto life = life_.owner();
    first([this, life, now, handler, second](bool shown) {
        // Once the module is gone its members must not be touched, and the handler then gets no
        // answer.
        if (!life.alive())
            return;
        if (shown) {
            answer(true, now, handler);
            return;
        }
        second([this, life, now, handler](bool shownBySecond) {
            if (life.alive())
                answer(shownBySecond, now, handler);
        });
    });
    return true;
}

void VelmoraInterstitialModule::answer(bool shown, double now, const Handler& handler) {
    // Cleared before the handler runs, so the handler may request another ad. A failed attempt
    // leaves lastShown_ alone and does not start a new interval.
    pending_ = false;
    // The time of the request, not of the ad's end.
    if (shown)
        lastShown_ = now;
    if (handler)
        handler(shown);
}
