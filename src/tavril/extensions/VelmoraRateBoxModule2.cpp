/*
 * Decides when the player is asked for a rating and remembers the answer in the local store. ini()
 * counts the launch and, once the count is high enough, configures the prompt; rate() shows it,
 * and onAnswer() writes the new count and a refusal back. The three flags record separate stages:
 * service started, prompt due, and texts and listener in place.
 */
#include "tavril/extensions/VelmoraRateBoxModule2.h"

#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "VelmoraGameFrameworkAddons.h"
#include "VelmoraGameFrameworkAddonsLocalisation.h"
#include "platform/extensions/ExtensionRegistry.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace {

using Answer = platform::RatePromptExtension::Answer;

constexpr const char* kMissing = "RateBox::Error INI RateBox System. Exctension should be in PACKAGE";

// Rethrows the stored exception to reach its message; anything not derived from std::exception
// gets a fixed text.
std::string errorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

std::string word(const char* id) {
    return VelmoraGameFrameworkAddonsLocalisation::getTranslationByWordId(id);
}

}  // namespace

VelmoraRateBoxModule2::VelmoraRateBoxModule2(Token) {}

VelmoraRateBoxModule2::~VelmoraRateBoxModule2() {
    life_.end();
}

// Only a stored boolean true counts as a refusal; a missing value or one of another type does not.
bool VelmoraRateBoxModule2::declinedForGood() const {
    const auto never = VelmoraGameFrameworkAddons::instance().getLocalStore(NEVER);
    return never && never->is_boolean() && never->get<bool>();
}

void VelmoraRateBoxModule2::ini() {
    auto& addons = VelmoraGameFrameworkAddons::instance();
    try {
        const std::string error = lookUp(EXTENSION);
        if (!error.empty())
            throw std::runtime_error(error);
        service_ = platform::ExtensionRegistry::instance().findAs<platform::RatePromptExtension>(EXTENSION);
        if (!service_)
            throw std::runtime_error("Error: extension '" + std::string(EXTENSION) +
                                     "' is not a rate prompt");

        // A stored count that is not a whole number within reach counts as none.
        const auto stored = addons.getLocalStore(OPENED);
        // Each successful look-up in ini() adds one: a stored 2 becomes 3 and meets THRESHOLD, and
        // 2.7 is cut to 2 first. After "not now" the stored -3 needs six launches to reach 3. The
        // bound of 1e9 keeps both the cast and the added one within int.
        int count = 1;
        if (stored && stored->is_number()) {
            const double value = stored->get<double>();
            if (std::isfinite(value) && std::abs(value) < 1e9)
                count = static_cast<int>(std::trunc(value)) + 1;
        }
        opened_ = count;
        // Stored before the service starts, so the launch counts even when start() throws.
        addons.setLocalStore(OPENED, count);

        service_->start();
        inited_ = true;
        if (count >= THRESHOLD && !declinedForGood())
            available_ = true;
        // If configure() throws, available_ stays true and configured_ false, so the next rate()
        // configures again.
        if (available_)
            configure();
    } catch (...) {
        VelmoraTraceModule::instance().log({kMissing, errorText(std::current_exception())});
    }
}

void VelmoraRateBoxModule2::configure() {
    // configure() can run again after a failed try; this check keeps an answer from being handled
    // twice.
    if (!answers_.connected())
        answers_ = service_->answers.add([this](Answer a) { onAnswer(a); }, life_);
    platform::RatePromptExtension::Settings s;
    s.daysUntilPrompt = 5;
    s.launchesUntilPrompt = 5;
    s.remindPeriodDays = 1;
    s.automaticPrompting = false;
    s.title = word("ratebox-title");
    s.message = word("ratebox-message");
    s.remindLabel = word("ratebox-not-now");
    s.cancelLabel = word("ratebox-dont-ask-again");
    s.rateLabel = word("ratebox-rate-now");
    s.promptForNewVersionIfRated = true;
    s.onlyPromptIfLatestVersion = false;
    s.store = VelmoraGameFrameworkAddons::instance().isAndroid() ? "google_play" : "";
    service_->configure(s);
    service_->monitor();
    // Set last, so that it is true only when every step above went through.
    configured_ = true;
}

void VelmoraRateBoxModule2::rate(bool hard) {
    VelmoraTraceModule::instance().log({"RateBox: rate"});
    // hard replaces only the availability test; a service that did not start or an earlier refusal
    // still stops the box.
    if (!inited_ || !(available_ || hard) || declinedForGood())
        return;
    try {
        // The box always carries its texts and records its answer, also when this launch had not made
        // it available.
        if (!configured_)
            configure();
        VelmoraGameFrameworkAddons::instance().trackEvent("ratebox_open");
        service_->showNow();
    } catch (...) {
        VelmoraTraceModule::instance().log({"RateBox: rate", errorText(std::current_exception())});
    }
}

void VelmoraRateBoxModule2::onAnswer(Answer answer) {
    auto& addons = VelmoraGameFrameworkAddons::instance();
    const char* line = "RateBox: onUserAttemptToRate";
    const char* tracking = "ratebox_attempt";
    // Rating and declining share this count; only a reminder replaces it below.
    int count = AFTER_RATE;
    if (answer == Answer::Decline) {
        line = "RateBox: onUserDeclineToRate";
        tracking = "ratebox_decline";
    } else if (answer == Answer::Remind) {
        line = "RateBox: onUserRemindedToRate";
        tracking = "ratebox_reminded";
        count = AFTER_REMIND;
    }
    VelmoraTraceModule::instance().log({line});
    addons.trackEvent(tracking);
    // The box is no longer due in this run, whatever the answer was, unless ini() runs again and
    // finds the count high enough.
    available_ = false;
    opened_ = count;
    addons.setLocalStore(OPENED, count);
    if (answer == Answer::Decline)
        addons.setLocalStore(NEVER, true);
}
