/*
 * Turns a notification type and a count into a posted local notice. The constructor fetches the
 * service and subscribes two listeners that only write log lines; sendNotification() then picks
 * the phrases for the type, fills a notice and hands it to the service. Without the service, or
 * with an unknown type, it stops after its log line.
 */
#include "tavril/extensions/VelmoraNotificationModule.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "VelmoraGameFrameworkAddonsEvents.h"
#include "VelmoraGameFrameworkAddonsLocalisation.h"
#include "platform/extensions/ExtensionRegistry.h"
#include "tavril/extensions/VelmoraTraceModule.h"

VelmoraNotificationModule::VelmoraNotificationModule(Token) {
    auto& trace = VelmoraTraceModule::instance();
    std::string error = lookUp(EXTENSION);
    if (error.empty()) {
        // The look-up above only proves that something is registered under the name; this typed
        // search also fails for an extension of another kind, which gets its own error text.
        service_ =
            platform::ExtensionRegistry::instance().findAs<platform::LocalNotificationExtension>(EXTENSION);
        if (!service_)
            error = "Error: extension '" + std::string(EXTENSION) + "' is not a local-notification service";
    }
    if (!error.empty()) {
        trace.log({error});
        trace.log({"Error INI Notification System. Exctension should be in PACKAGE"});
        return;
    }
    actions_ = service_->actions.add(
        [](const std::string& action) {
            VelmoraTraceModule::instance().log({"Notification action received. Type: " + action});
        },
        life_);
    statuses_ = service_->statuses.add(
        [] { VelmoraTraceModule::instance().log({"Notification status event received!"}); }, life_);
}

// Ends the lifetime under which both listeners were added.
VelmoraNotificationModule::~VelmoraNotificationModule() {
    life_.end();
}

std::uint32_t VelmoraNotificationModule::sendNotification(const std::string& type, std::uint32_t count) {
    VelmoraTraceModule::instance().log({"sendNotification", type, count});
    if (!service_)
        return count;
    // The id of the title phrase; the body is the phrase right after it. New games use phrases 1
    // and 2, a new version 3 and 4.
    int title = 0;
    if (type == VelmoraGameFrameworkAddonsEvents::NOTIFICATION_NEW_GAMES)
        title = 1;
    else if (type == VelmoraGameFrameworkAddonsEvents::NOTIFICATION_NEW_GAME_VERSION)
        title = 3;
    else
        return count;

    platform::LocalNotificationExtension::Notice notice;
    notice.tickerText = VelmoraGameFrameworkAddonsLocalisation::getTranslationById(title);
    notice.title = notice.tickerText;
    notice.body = VelmoraGameFrameworkAddonsLocalisation::getTranslationById(title + 1);
    notice.actionLabel = "Open";
    notice.hasAction = true;
    notice.alertEveryNotification = true;
    // A promotional notice: the player can dismiss it, selecting it removes it, and it alerts once.
    notice.cancelOnSelect = true;
    notice.ongoing = false;
    notice.repeatAlertUntilAcknowledged = false;
    notice.alertIcon = true;
    notice.number = count;
    notice.playSound = true;
    notice.vibrate = true;
    // A std::exception from the service is logged with the type, and the caller still gets its
    // count back.
    try {
        service_->notify(type, notice);
    } catch (const std::exception& e) {
        VelmoraTraceModule::instance().log({"sendNotification", type, e.what()});
    }
    return count;
}
