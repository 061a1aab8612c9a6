/*
 * Drives the Android game service: starts it, signs the player in and forwards achievements and
 * scores. Subscription goes in two steps, as init() listens for the start result and a successful
 * start then connects the sign-in outcomes. Public requests run through guardedCall(), which logs
 * a missing service or a throw instead of passing it to the game. Outcomes are written to the
 * debug log and take down the busy overlay.
 */
#include "tavril/extensions/VelmoraGoogleGameServiceModule.h"

#include <exception>
#include <stdexcept>

#include "VelmoraGameFrameworkAddons.h"
#include "platform/base/Log.h"
#include "platform/extensions/ExtensionRegistry.h"
#include "tavril/view/VelmoraBusySprite.h"

namespace {

using StartResult = platform::PlayGamesExtension::StartResult;
using Outcome = platform::PlayGamesExtension::Outcome;

void debug(const std::string& text) {
    platform::log("debug", text);
}

std::string errorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

// The module starts itself on construction; init() catches what goes wrong, so a failed start
// still leaves a usable object whose requests are logged as errors.
VelmoraGoogleGameServiceModule::VelmoraGoogleGameServiceModule(Token) {
    init();
}

VelmoraGoogleGameServiceModule::~VelmoraGoogleGameServiceModule() {
    life_.end();
    disposeBusyForm();
}

void VelmoraGoogleGameServiceModule::init() {
    try {
        const std::string error = lookUp(EXTENSION);
        auto service =
            platform::ExtensionRegistry::instance().findAs<platform::PlayGamesExtension>(EXTENSION);
        if (!error.empty() || !service) {
            // A failed repeat of init() drops the earlier service and both subscriptions, so later
            // calls report it missing rather than go to the old one.
            service_.reset();
            startResults_.disconnect();
            outcomes_.disconnect();
            throw std::runtime_error(error.empty() ? "Error: extension '" + std::string(EXTENSION) +
                                                         "' is not an Android game service"
                                                   : error);
        }
        // A different service object needs new subscriptions, and disconnecting makes the
        // connected() tests pass for it. With the same object the connections stay and are not
        // doubled.
        if (service != service_) {
            startResults_.disconnect();
            outcomes_.disconnect();
            service_ = std::move(service);
        }
        // The argument is the debug flag turned round: true in normal running, false while
        // debugging.
        service_->start(!VelmoraGameFrameworkAddons::instance().debug());
        if (!startResults_.connected()) {
            startResults_ = service_->startResults.add([this](StartResult r) { onStartResult(r); }, life_);
        }
    } catch (...) {
        debug("VelmoraGoogleGameServiceModule init Error " + errorText(std::current_exception()));
    }
}

const char* VelmoraGoogleGameServiceModule::resultLabel(StartResult result) {
    switch (result) {
        case StartResult::ServiceMissing:
            return "SERVICE_MISSING";
        case StartResult::ServiceUpdating:
            return "SERVICE_UPDATING";
        case StartResult::ServiceVersionUpdateRequired:
            return "SERVICE_VERSION_UPDATE_REQUIRED";
        case StartResult::ServiceDisabled:
            return "SERVICE_DISABLED";
        case StartResult::ServiceInvalid:
            return "SERVICE_INVALID";
        // Success has no label of its own, so a good start is logged as "onInit result = null",
        // just like an unknown result.
        case StartResult::Success:
        case StartResult::Other:
            break;
    }
    return "null";
}

void VelmoraGoogleGameServiceModule::onStartResult(StartResult result) {
    // Outcomes are connected on the first success only; a repeated start with the same service
    // finds them connected and does not log each outcome twice.
    if (result == StartResult::Success && service_ && !outcomes_.connected()) {
        outcomes_ = service_->outcomes.add(
            [this](const platform::PlayGamesExtension::OutcomeEvent& e) { onOutcome(e); }, life_);
    }
    debug(std::string("onInit result = ") + resultLabel(result));
}

void VelmoraGoogleGameServiceModule::onOutcome(const platform::PlayGamesExtension::OutcomeEvent& event) {
    // Handled apart from the rest because it is a step on the way to signing in, not its end: it
    // returns before the overlay is taken down.
    if (event.outcome == Outcome::SilentAttempt) {
        debug(std::string("canDoSilentLogin =  ") + (event.canSignInSilently ? "true" : "false"));
        if (event.canSignInSilently) {
            debug("The player has signed in before: the service signs them in again by itself.");
            debug("Waiting for the signed-in outcome.");
            debug("connecting to Game Services, please wait...");
            return;
        }
        debug("The service cannot sign the player in by itself.");
        debug("Asking for the sign-in window.");
        // Guarded, so a throw from signIn() is logged here and does not travel back into the
        // service that is delivering this event.
        guardedCall([this] { service_->signIn(); });
        return;
    }
    disposeBusyForm();
    switch (event.outcome) {
        case Outcome::SignedIn:
            return debug("onLoginSuccess");
        case Outcome::SignedOut:
            return debug("onLogout");
        case Outcome::Error:
            return debug("onLoginError:  " + event.message);
        case Outcome::Cancelled:
            return debug("onCanceled:  " + event.message);
        case Outcome::Authorised:
            return debug("onAuth");
        case Outcome::SettingsWindowDismissed:
            return debug("onSettingWinDismissed");
        // Already handled above; listed so that the switch names each outcome.
        case Outcome::SilentAttempt:
            return;
    }
}

void VelmoraGoogleGameServiceModule::disposeBusyForm() {
    if (!busy_)
        return;
    auto busy = std::move(busy_);
    busy_.reset();
    busy->dispose();
}

// Checks service_ before running fn, which is why the lambdas passed in use it without a test. fn
// runs before this returns, so they may capture the caller's arguments by reference.
template <typename F>
void VelmoraGoogleGameServiceModule::guardedCall(F&& fn) {
    try {
        if (!service_)
            throw std::runtime_error("Error: the Android game service is not in the package");
        fn();
    } catch (...) {
        debug(errorText(std::current_exception()));
    }
}

bool VelmoraGoogleGameServiceModule::isLogined() const {
    try {
        // A missing service and a throw both read as signed out.
        return service_ && service_->isSignedIn();
    } catch (...) {
        return false;
    }
}

void VelmoraGoogleGameServiceModule::showAchievements() {
    guardedCall([this] {
        // A signed-out player gets the sign-in instead. The wish to see the achievements is not
        // remembered, so it has to be asked for again after the login.
        if (service_->isSignedIn())
            service_->showAchievements();
        else
            service_->signIn();
    });
}

void VelmoraGoogleGameServiceModule::showLeaderboard(const std::string& id) {
    guardedCall([this, &id] {
        // As with the achievements, the id is not kept over a sign-in.
        if (service_->isSignedIn())
            service_->showLeaderboard(id);
        else
            service_->signIn();
    });
}

void VelmoraGoogleGameServiceModule::submitScoreToLeaderBoard(const std::string& id, double score) {
    guardedCall([this, &id, score] {
        // Unlike the views, a score does not ask for a sign-in: while signed out it is dropped
        // without a log line, and nothing is queued for later.
        if (service_->isSignedIn())
            service_->submitScore(id, score);
    });
}

void VelmoraGoogleGameServiceModule::takeAchievement(const std::string& id) {
    guardedCall([this, &id] {
        // An unlock while signed out is dropped in the same way, so the caller has to repeat it
        // after the login.
        if (service_->isSignedIn())
            service_->unlockAchievement(id);
    });
}
