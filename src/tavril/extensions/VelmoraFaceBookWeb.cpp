/*
 * Forwards the connector's calls to script functions of the hosting page and turns the answers
 * into the player, the friends list and dispatched events. The constructor fetches the page
 * bridge, and isSupport() stands in front of the data, invite, share and event calls. init()
 * registers the invite callback and then loads the player and the friends. What a page call throws
 * is caught here and logged or dropped, so the game sees a missing result rather than an
 * exception.
 */
#include "tavril/extensions/VelmoraFaceBookWeb.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "VelmoraGameFrameworkAddonsEvents.h"
#include "platform/extensions/ExtensionRegistry.h"
#include "platform/extensions/PageBridge.h"
#include "tavril/extensions/VelmoraDebugTrace.h"

namespace {

// Works only inside a catch block: elsewhere std::current_exception() is null and there is no
// error to describe.
std::string current() {
    return velmoraErrorText(std::current_exception());
}

// A page's answer as a truth value, the way the page's script would read it.
bool truthy(const nlohmann::json& value) {
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0;
    if (value.is_string())
        return !value.get<std::string>().empty();
    // Null ends here as false, while an empty object or array counts as true, as in JavaScript.
    return value.is_object() || value.is_array();
}

}  // namespace

VelmoraFaceBookWeb::VelmoraFaceBookWeb(Token) {
    lookUp(EXTENSION);
    page_ = platform::ExtensionRegistry::instance().findAs<platform::PageBridge>(EXTENSION);
}

bool VelmoraFaceBookWeb::isSupport() {
    if (supported_)
        return true;
    try {
        // page_ is tested here once for the other methods: they use it without a check of their
        // own after isSupport() has returned true.
        if (!page_)
            throw std::runtime_error("Error: the page has no script bridge");
        supported_ = truthy(page_->call("isSupport", {}));
    } catch (...) {
        velmoraDebugTrace({"Facebook init error", current()});
    }
    return supported_;
}

void VelmoraFaceBookWeb::init(const std::optional<std::string>& applicationId) {
    try {
        applicationID_ = applicationId;
        if (!page_)
            throw std::runtime_error("Error: the page has no script bridge");
        // The lambda holds a bare this, so it is tied to life_ in case the page answers after the
        // connector has gone.
        page_->addCallback(
            "_invite", platform::guarded(life_.owner(), [this](const std::string& text) { _invite(text); }));
        getMyInfo();
        getFriendsInfo();
    } catch (...) {
        velmoraDebugTrace({"Facebook init", current()});
    }
}

void VelmoraFaceBookWeb::getMyInfo() {
    if (!isSupport())
        return;
    try {
        const auto answer = page_->call("getMyInfo", {});
        // Null or an empty string means the page has no player to give; player_ then keeps its
        // value and nothing is logged.
        const bool empty = answer.is_null() || (answer.is_string() && answer.get<std::string>().empty());
        if (!empty) {
            auto user = VelmoraFaceBookUser::from(answer);
            if (user->valid())
                player_ = std::move(user);
            else
                velmoraDebugTrace({"Facebook user dropped", answer.dump().substr(0, 200)});
        }
    } catch (...) {
        // The player stays as it was.
    }
    // Sent after an empty, invalid or failed answer too, so a listener cannot take a new player
    // for granted.
    dispatchEventWith(VelmoraGameFrameworkAddonsEvents::FACEBOOK_ON_USER_INFO_READY);
}

void VelmoraFaceBookWeb::getFriendsInfo(const std::optional<std::string>&, FriendsHandler, ErrorHandler,
                                        bool first) {
    if (!isSupport())
        return;
    // With first false the answer is appended: 3 friends held and 2 valid ones received give 5.
    if (first)
        friends_ = Users{};
    try {
        const auto answer = page_->call("getFriendsInfo", {});
        if (answer.is_array()) {
            for (const auto& element : answer) {
                auto user = VelmoraFaceBookUser::from(element);
                if (user->valid())
                    friends_.push_back(std::move(user));
                else
                    velmoraDebugTrace({"Facebook user dropped", element.dump().substr(0, 200)});
            }
        }
    } catch (...) {
        // What was added before the failure stays.
    }
    dispatchEventWith(VelmoraGameFrameworkAddonsEvents::FACEBOOK_ON_FRINEDS_LIST_READY);
}

bool VelmoraFaceBookWeb::invite(const std::string& url, const std::string& imageUrl, InviteHandler handler) {
    // Stored before the page is called, so an answer that comes during the call finds it. A later
    // invite replaces the handler of an earlier one.
    inviteHandler_ = std::move(handler);
    if (isSupport()) {
        try {
            page_->call("inviteFriends", {url, imageUrl});
        } catch (...) {
        }
    }
    // The outcome comes through _invite(); this value says nothing about it.
    return false;
}

bool VelmoraFaceBookWeb::share(const std::string& url, const std::string&, const std::string&,
                               const std::string&, BoolHandler) {
    if (isSupport()) {
        try {
            page_->call("share", {url});
        } catch (...) {
        }
    }
    return false;
}

void VelmoraFaceBookWeb::event(const std::string& name) {
    if (!isSupport())
        return;
    try {
        page_->call("event", {name});
    } catch (...) {
    }
}

void VelmoraFaceBookWeb::_invite(const std::string& text) {
    // With exceptions switched off, bad JSON comes back as a discarded value instead of a throw.
    auto recipients = nlohmann::json::parse(text, nullptr, false);
    if (recipients.is_discarded()) {
        velmoraDebugTrace({"_invite", "not JSON: " + text.substr(0, 80)});
        // An empty object counts 0 recipients, so unreadable text is told to the handler as a
        // failed invite.
        recipients = nlohmann::json::object();
    }
    // The type test is needed because size() is 1 for a plain number or string. So ["a","b"]
    // counts 2 and succeeds, while {} and 5 count 0 and fail.
    const std::size_t count = recipients.is_array() || recipients.is_object() ? recipients.size() : 0;
    if (inviteHandler_)
        inviteHandler_(count >= 1 ? "onInviteSuccess" : "onInviteFail", "");
}
