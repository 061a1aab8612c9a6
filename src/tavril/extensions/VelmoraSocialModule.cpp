/*
 * Opens a prefilled share sheet for one of three networks. ini() fetches the service; the public
 * send methods differ only in slot, network and tracking name and all go through send(), which
 * creates a new sheet, listens to it, fills it and opens it. Each network's slot keeps its latest
 * sheet so that onStatus() can clear its content later.
 */
#include "tavril/extensions/VelmoraSocialModule.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "VelmoraGameFrameworkAddons.h"
#include "platform/extensions/ExtensionRegistry.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace {

using Service = platform::ShareSheetExtension::Service;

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

VelmoraSocialModule::VelmoraSocialModule(Token) {}

// The status listeners capture this, so their lifetime is ended before the members go.
VelmoraSocialModule::~VelmoraSocialModule() {
    life_.end();
}

void VelmoraSocialModule::ini() {
    try {
        const std::string error = lookUp(EXTENSION);
        if (!error.empty())
            throw std::runtime_error(error);
        // The support query after this is made only for its exceptions, which are logged here; its
        // answer is dropped, and service_ stays set even if it throws.
        service_ = platform::ExtensionRegistry::instance().findAs<platform::ShareSheetExtension>(EXTENSION);
        if (!service_)
            throw std::runtime_error("Error: extension '" + std::string(EXTENSION) +
                                     "' is not a share sheet service");
        (void)service_->isSupported();
    } catch (...) {
        VelmoraTraceModule::instance().log(
            {"VelmoraSocialModule::Error INI VelmoraSocialModule System. Exctension should be in PACKAGE",
             errorText(std::current_exception())});
    }
}

// A missing service or an exception from the query both count as not supported.
bool VelmoraSocialModule::isSupported() const {
    if (!service_)
        return false;
    try {
        return service_->isSupported();
    } catch (...) {
        return false;
    }
}

// Only this network passes a tracking name; the null pointer in the other two means that send()
// tracks nothing.
bool VelmoraSocialModule::sendFacebookMessage(const std::string& message, const std::string& url,
                                              Picture image) {
    return send(socFacebook_, Service::Facebook, "social_facebook", message, url, std::move(image));
}

bool VelmoraSocialModule::sendTwitterMessage(const std::string& message, const std::string& url,
                                             Picture image) {
    return send(socTwitter_, Service::Twitter, nullptr, message, url, std::move(image));
}

bool VelmoraSocialModule::sendWieboMessage(const std::string& message, const std::string& url,
                                           Picture image) {
    return send(socWiebo_, Service::SinaWeibo, nullptr, message, url, std::move(image));
}

bool VelmoraSocialModule::send(Slot& slot, Service service, const char* tracking, const std::string& message,
                               const std::string& url, Picture image) {
    bool result = false;
    if (!isSupported())
        return false;
    try {
        // The old sheet's listener is cut before its sheet is replaced, so a late report from it
        // does not clear the new content.
        slot.status.disconnect();
        slot.sheet = service_->createSheet(service);
        if (!slot.sheet)
            return false;
        slot.status = slot.sheet->status.add([this](const std::string&) { onStatus(); }, life_);
        // Tracked before the sheet is filled and opened, so the event counts tries, including
        // those that fail further down.
        if (tracking)
            VelmoraGameFrameworkAddons::instance().trackEvent(tracking);
        auto& sheet = *slot.sheet;
        sheet.clear();
        if (!url.empty())
            sheet.addLink(url);
        // A failure with the caller's picture ends the send with false, whereas the fallback icon
        // has its own catch and is simply left out.
        if (image) {
            sheet.addImage(image);
        } else if (auto icon = VelmoraGameFrameworkAddons::instance().iconBitmapData()) {
            try {
                sheet.addImage(icon);
            } catch (...) {
                // The sheet opens without a picture.
            }
        }
        // With an empty message result stays false, although the sheet still opens with its link
        // and picture.
        if (!message.empty())
            result = sheet.setMessage(message);
        sheet.open();
    } catch (...) {
        VelmoraTraceModule::instance().log(
            {"VelmoraSocialModule::Error", errorText(std::current_exception())});
        return false;
    }
    return result;
}

void VelmoraSocialModule::onStatus() {
    // The report does not say which sheet it came from, so all existing ones are cleared. The
    // catch inside the loop lets the remaining sheets be cleared when one throws.
    for (Slot* slot : {&socTwitter_, &socFacebook_, &socWiebo_}) {
        if (slot->sheet) {
            try {
                slot->sheet->clear();
            } catch (...) {
            }
        }
    }
}
