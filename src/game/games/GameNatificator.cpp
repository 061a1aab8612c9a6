/*
 * Turns the app's leave and return events into a push reminder, its cancellation and a switch of
 * frame rate and keep-awake. The constructor starts push registration, then listens to both
 * events. The two handlers and the request's callbacks share state_, scheduling_ and
 * cancelAfterSchedule_: a return during a request only marks the cancel, and the callback that
 * ends the request sends it.
 */
#include "game/games/GameNatificator.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "VelmoraGameFrameworkAddons.h"
#include "VelmoraGameFrameworkAddonsEvents.h"
#include "platform/base/Log.h"
#include "platform/runtime/NativeStage.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/extensions/VelmoraApiConnector.h"
#include "tavril/extensions/VelmoraGCMModule.h"
#include "tavril/extensions/VelmoraServiceSettings.h"
#include "tavril/language/VelmoraGameFrameworkLocalisation.h"

namespace {

void debug(const std::string& text) {
    platform::log("debug", text);
}

VelmoraGameFrameworkAddons& addons() {
    return VelmoraGameFrameworkAddons::instance();
}

// A request's callbacks only write what they got.
VelmoraApiConnector::Success traceReply() {
    return [](const nlohmann::json& reply) {
        // The replace handler swaps invalid UTF-8 for a replacement character, where the default
        // one would make dump() throw inside the callback.
        debug(reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    };
}
VelmoraApiConnector::Failure traceError() {
    return [](const std::string& error) { debug(error); };
}

}  // namespace

GameNatificator::GameNatificator(Token) {
    const VelmoraServiceSettings settings = VelmoraServiceSettings::fromPackage();
    appHashId_ = settings.pushAppHashId;
    senderAnd_ = settings.pushSenderAndroid;
    senderIos_ = settings.pushSenderIos;
    // A std::exception from the push setup is only logged, so the listeners below are still
    // attached and the frame rate switching works without push.
    try {
        addons().gcm().init(senderAnd_, senderIos_, SANDBOX_MODE,
                            platform::guarded(life_, [this](const std::string& id) { onRegistered(id); }));
    } catch (const std::exception& e) {
        debug(std::string("GameNatificator ") + e.what());
    }
    diactivate_ =
        addons().addEventListener(VelmoraGameFrameworkAddonsEvents::TAVRIL_DIACTIVATE,
                                  [this](const VelmoraGameFrameworkEvent&) { handlerTavrilDiactivate(); });
    activate_ =
        addons().addEventListener(VelmoraGameFrameworkAddonsEvents::TAVRIL_ACTIVE,
                                  [this](const VelmoraGameFrameworkEvent&) { handlerTavrilActivate(); });
    setKeepAwake(true, true);
}

GameNatificator::~GameNatificator() {
    // Ended before any member is destroyed, so that guarded callbacks still waiting elsewhere do
    // not run on a dead object.
    life_.end();
}

std::optional<std::string> GameNatificator::regId() const {
    const auto& id = addons().gcm().getRegId();
    if (!id || id->empty())
        return std::nullopt;
    return id;
}

void GameNatificator::setKeepAwake(bool on, bool traceFailure) {
    // Only the constructor passes traceFailure as true, so a missing stage is logged there and not
    // again on later switches.
    if (auto* stage = addons().stage()) {
        stage->setKeepAwake(on);
    } else if (traceFailure) {
        debug("GameNatificator: this runtime has no idle mode");
    }
}

void GameNatificator::applyForeground() {
    if (auto* stage = addons().stage())
        stage->setFrameRate(currentFrameRate);
    setKeepAwake(true, false);
}

void GameNatificator::applyBackground() {
    if (auto* stage = addons().stage())
        stage->setFrameRate(0);
    setKeepAwake(false, false);
}

void GameNatificator::onRegistered(const std::string& id) {
    if (id.empty())
        return;
    cancelAll(id);
}

void GameNatificator::cancelAll(const std::string& id) {
    addons().gcm().clearBadge();
    addons().apiConnector().deactivateAllNatififivation(appHashId_, id, traceReply(), traceError());
}

void GameNatificator::handlerTavrilDiactivate() {
    // The full rate stays on while the request runs; ended() lowers it afterwards.
    applyForeground();
    const auto id = regId();
    if (!id) {
        state_ = State::Background;
        applyBackground();
        return;
    }
    // Both are set before the request goes out: if a callback ran inside the call, setting them
    // later would overwrite its resets.
    state_ = State::Leaving;
    scheduling_ = true;
    const std::string message =
        VelmoraGameFramework::instance().localisation().getTranslationByWordId("push-01");
    auto ended = [this] {
        scheduling_ = false;
        // The flag is cleared before the id is read afresh, so without an id the cancel is dropped
        // and not kept for a later request.
        if (cancelAfterSchedule_) {
            cancelAfterSchedule_ = false;
            if (const auto now = regId())
                cancelAll(*now);
        }
        // After a return the state is Foreground, so the test fails and the app keeps its full
        // rate.
        if (state_ == State::Leaving) {
            state_ = State::Background;
            applyBackground();
        }
    };
    addons().apiConnector().activateNatififivation(
        appHashId_, *id, "", message, REMINDER_DELAY_MS,
        platform::guarded(life_,
                          [ended](const nlohmann::json& reply) {
                              traceReply()(reply);
                              ended();
                          }),
        platform::guarded(life_, [ended](const std::string& error) {
            traceError()(error);
            ended();
        }));
}

void GameNatificator::handlerTavrilActivate() {
    // State and frame rate come before the id test, because a device without a push registration
    // needs them too.
    state_ = State::Foreground;
    applyForeground();
    const auto id = regId();
    if (!id)
        return;
    if (scheduling_) {
        // The cancel goes once the reminder is scheduled, so the server cannot see it first.
        cancelAfterSchedule_ = true;
        addons().gcm().clearBadge();
        return;
    }
    cancelAll(*id);
}
