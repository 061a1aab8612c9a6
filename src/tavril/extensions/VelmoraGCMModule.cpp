/*
 * Registers the device for push messages and keeps the id that the service reports. init() finds
 * and creates the service, subscribes to its events and then asks for registration; the answers
 * arrive in onEvent(), which updates the id and calls the handler. What the service throws during
 * init() or clearBadge() is logged and not passed on.
 */
#include "tavril/extensions/VelmoraGCMModule.h"

#include <exception>
#include <stdexcept>

#include "VelmoraGameFrameworkAddons.h"
#include "platform/base/Log.h"
#include "platform/extensions/ExtensionRegistry.h"

namespace {

using Event = platform::PushExtension::Event;

void debug(const std::string& text) {
    platform::log("debug", text);
}

// How a registration id appears in the log: whether there is one, never the id itself.
std::string shown(const std::string& id) {
    return id.empty() ? "null" : "(hidden)";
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

VelmoraGCMModule::VelmoraGCMModule(Token) {}

VelmoraGCMModule::~VelmoraGCMModule() {
    life_.end();
}

void VelmoraGCMModule::init(const std::string& androidSenderId, const std::string& iosSenderId, bool sandbox,
                            Handler handler) {
    (void)sandbox;
    // Stored before registration is requested, so that the first id already finds its handler.
    handler_ = std::move(handler);
    try {
        const std::string error = lookUp(EXTENSION);
        auto service = platform::ExtensionRegistry::instance().findAs<platform::PushExtension>(EXTENSION);
        // A look-up error is reported with its own text; an empty text with a null service means
        // that EXTENSION did not yield a push service.
        if (!error.empty() || !service)
            throw std::runtime_error(error.empty() ? "Error: extension '" + std::string(EXTENSION) +
                                                         "' is not a push service"
                                                   : error);
        service->setSandbox(VelmoraGameFrameworkAddons::instance().debug());
        service->create(androidSenderId, iosSenderId);
        // Set only after create() has returned, together with created_, so isSupport() being true
        // means that clearBadge() has a service to call.
        service_ = std::move(service);
        created_ = true;
        // Subscribed before registerDevice(), so an answer given during that call is not missed.
        events_ = service_->events.add([this](Event e, const std::string& text) { onEvent(e, text); }, life_);
        debug("GCM regId = " + shown(service_->registrationId()));
        service_->registerDevice();
    } catch (...) {
        debug("VelmoraGCMModule Error " + errorText(std::current_exception()));
    }
}

void VelmoraGCMModule::clearBadge() {
    if (!isSupport())
        return;
    try {
        service_->setBadgeCount(0);
    } catch (...) {
        debug("VelmoraGCMModule Error " + errorText(std::current_exception()));
    }
}

void VelmoraGCMModule::onEvent(Event event, const std::string& text) {
    switch (event) {
        case Event::Registered:
            currentRegId_ = text;
            debug("GCM  onRegistered: " + shown(text));
            if (handler_) {
                auto handler = handler_;  // the handler may give the module a new one
                handler(text);
            }
            return;
        case Event::Unregistered:
            // The handler is not told; getRegId() is where the loss of the id shows.
            currentRegId_.reset();
            debug("GCM  onUnregistered: " + shown(text));
            return;
        case Event::Error:
            debug("GCM onError: " + text);
            return;
        case Event::Message:
            debug("GCM  onMessage: " + text);
            return;
    }
}
