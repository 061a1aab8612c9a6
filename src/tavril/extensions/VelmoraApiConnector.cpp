/*
 * Sends the game's calls to the web API as POST requests and hands back either parsed JSON or one
 * fixed error text. The public calls build their form fields and a path, then go through
 * request(), which logs, sends and checks the reply. prepareRequest() fills ids into the path
 * templates, and a missing id yields no path, which request() turns into a refusal. Callbacks are
 * tied to life_, which the destructor ends. Of the two handlers at most one is called for a
 * request, and either may be empty.
 */
#include "tavril/extensions/VelmoraApiConnector.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "VelmoraGameFrameworkAddons.h"
#include "platform/base/Log.h"
#include "platform/runtime/Loader.h"
#include "platform/runtime/UrlEncoding.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace {

constexpr std::size_t kTracedReply = 200;

void debug(const std::string& text) {
    platform::log("debug", text);
}

// For these fields request() logs the name without the value. A new form field whose value must
// stay out of the log has to be added here.
bool secret(const std::string& field) {
    return field == "token" || field == "app_id" || field == "device_id" || field == "email";
}

std::string shortened(const std::string& text) {
    return text.size() <= kTracedReply ? text : text.substr(0, kTracedReply) + "...";
}

// A value as the form and the query carry it: a text as it is, a number in its shortest decimal form.
std::optional<std::string> idText(const nlohmann::json& value) {
    // Integers are written with dump() and not by way of a double, which would round large ids:
    // 9007199254740993 would become 9007199254740992. Booleans, nulls, objects and non-finite
    // numbers give no text.
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer() || value.is_number_unsigned())
        return value.dump();
    if (value.is_number_float() && std::isfinite(value.get<double>()))
        return VelmoraTraceModule::text(value);
    return std::nullopt;
}

void replaceFirst(std::string& text, const std::string& what, const std::string& with) {
    if (auto at = text.find(what); at != std::string::npos)
        text.replace(at, what.size(), with);
}

}  // namespace

// The values a path template may ask for. friends stays unset in calls that have no list, and a
// template naming a list is then refused.
struct VelmoraApiConnector::Params {
    std::string appId;
    std::optional<Player> player;
    std::optional<nlohmann::json> friends;
};

VelmoraApiConnector::VelmoraApiConnector(Token) : settings_(VelmoraServiceSettings::fromPackage()) {
    // The runtime's cross-domain grant has no counterpart here: nothing loaded is ever run.
}

VelmoraApiConnector::~VelmoraApiConnector() {
    // The posted refusals and the reply handlers are guarded with life_, so it is ended before the
    // members are destroyed.
    life_.end();
}

std::string VelmoraApiConnector::os() {
    return VelmoraGameFrameworkAddons::instance().isIOs() ? "ios" : "android";
}

// Fills only the placeholders the template contains, so an id matters only where it is used. Ids
// are percent-encoded, which keeps a slash or an ampersand inside an id from changing the path or
// the query.
std::optional<std::string> VelmoraApiConnector::prepareRequest(const std::string& pathTemplate,
                                                               const Params& params) {
    std::string path = pathTemplate;
    if (path.find("{app_id}") != std::string::npos) {
        if (params.appId.empty())
            return std::nullopt;
        replaceFirst(path, "{app_id}", platform::percentEncode(params.appId));
    }
    if (path.find("{fb_user_id}") != std::string::npos) {
        if (!params.player || !params.player->id || params.player->id->empty())
            return std::nullopt;
        replaceFirst(path, "{fb_user_id}", platform::percentEncode(*params.player->id));
    }
    if (path.find("{friends_list}") != std::string::npos) {
        if (!params.friends || !params.friends->is_array())
            return std::nullopt;
        std::string query;
        for (const auto& entry : *params.friends) {
            const auto text = idText(entry);
            if (!text || text->empty())
                continue;  // an entry that is no id names nobody
            // Each id is encoded by itself and the commas are added afterwards, so they remain
            // separators: ["12", 34, null, ""] becomes friends=12,34. A list with no usable id is
            // refused as a whole.
            query += (query.empty() ? "" : ",") + platform::percentEncode(*text);
        }
        if (query.empty())
            return std::nullopt;
        replaceFirst(path, "{friends_list}", "friends=" + query);
    }
    return path;
}

// Parsing runs with exceptions off, so malformed text comes back as a discarded value. Once the
// nesting passes MAX_REPLY_DEPTH the callback rejects everything that follows, and the flag
// refuses the whole reply instead of returning it with parts cut out. A bare value such as 5 or
// true is refused too, so onSuccess receives an object or an array.
std::optional<nlohmann::json> VelmoraApiConnector::parseReply(const std::string& text) {
    bool tooDeep = false;
    auto value = nlohmann::json::parse(
        text,
        [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > MAX_REPLY_DEPTH)
                tooDeep = true;
            return !tooDeep;
        },
        false);
    if (tooDeep || value.is_discarded() || !(value.is_object() || value.is_array()))
        return std::nullopt;
    return value;
}

void VelmoraApiConnector::failLater(Failure onError) {
    // Like every outcome, a refusal arrives from the main loop, not inside the call.
    VelmoraEnvironment::current().queue->post(platform::guarded(life_, [onError = std::move(onError)] {
        if (onError)
            onError(REQUEST_ERROR);
    }));
}

void VelmoraApiConnector::request(const std::string& pathTemplate, const std::optional<std::string>& path,
                                  const Fields& fields, Success onSuccess, Failure onError) {
    // The template is logged and not the filled path, which keeps the ids out of this line.
    debug(domain() + pathTemplate);
    // An unset path means that an id was missing. The handler is moved into failLater(), so the
    // function has to return here.
    if (!path || domain().empty()) {
        debug(std::string(path ? "request refused: no web API address is set"
                               : "request refused: ids missing") +
              " (" + pathTemplate + ")");
        return failLater(std::move(onError));
    }
    for (const auto& [name, value] : fields)
        debug(secret(name) ? "Params: " + name : "Params: " + name + " " + value);

    platform::WebRequest web;
    web.address = domain() + *path;
    web.method = "POST";
    // Without fields the POST goes out with neither body nor content type, as in getFriendsData().
    if (!fields.empty()) {
        web.body = platform::formEncode(fields);
        web.contentType = "application/x-www-form-urlencoded";
    }
    web.timeouts = platform::WebTimeouts{settings_.apiConnectTimeoutMs, settings_.apiTimeoutMs};
    web.maxBodyBytes = settings_.apiMaxReplyBytes;
    VelmoraGameFrameworkAddons::instance().loader().send(
        std::move(web),
        platform::guarded(life_, [onSuccess = std::move(onSuccess),
                                  onError = std::move(onError)](const platform::WebReply& reply) {
            if (reply.status != 0)
                debug("HTTP status " + std::to_string(reply.status));
            // The body is dereferenced only after ok() has passed, so this check has to stay ahead
            // of it.
            if (!reply.ok()) {
                if (onError)
                    onError(REQUEST_ERROR);
                return;
            }
            const std::string text(reply.body->begin(), reply.body->end());
            debug(shortened(text));
            auto value = parseReply(text);
            // A reply that cannot be parsed gives the same REQUEST_ERROR as a failed transfer;
            // only the log tells them apart.
            if (!value) {
                debug("request error parse " + shortened(text));
                if (onError)
                    onError(REQUEST_ERROR);
                return;
            }
            if (onSuccess)
                onSuccess(*value);
        }));
}

void VelmoraApiConnector::connect(const std::string& appId, const std::string& token,
                                  const std::optional<Player>& player, Success onSuccess, Failure onError) {
    const Params params{appId, player, std::nullopt};
    // A missing player, e-mail or name is sent as an empty text, so the form has the same three
    // fields each time.
    Fields fields = {{"email", player ? player->email.value_or("") : ""},
                     {"name", player ? player->name.value_or("") : ""},
                     {"token", token}};
    request(CONNECT, prepareRequest(CONNECT, params), fields, std::move(onSuccess), std::move(onError));
}

void VelmoraApiConnector::save(const std::string& appId, const std::string& token,
                               const std::optional<Player>& player, const nlohmann::json& data,
                               Success onSuccess, Failure onError) {
    (void)token;  // the score record is saved without the token
    const Params params{appId, player, std::nullopt};
    // The replace handler swaps invalid UTF-8 for the replacement character; with the default
    // handler dump() would throw on such data.
    Fields fields = {{"data", data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)},
                     {"os", os()}};
    request(SAVE, prepareRequest(SAVE, params), fields, std::move(onSuccess), std::move(onError));
}

void VelmoraApiConnector::getFriendsData(const std::string& appId, const std::string& token,
                                         const std::optional<Player>& player, const nlohmann::json& friends,
                                         Success onSuccess, Failure onError) {
    (void)token;  // the friends' data is asked for without the token
    // The friends list travels in the path, so the field list passed below is empty.
    const Params params{appId, player, friends};
    request(GET_FRIENDS_DATA, prepareRequest(GET_FRIENDS_DATA, params), {}, std::move(onSuccess),
            std::move(onError));
}

void VelmoraApiConnector::activateNatififivation(const std::string& appId, const std::string& regId,
                                                 const std::string& title, const std::string& message,
                                                 double delay, Success onSuccess, Failure onError) {
    // These paths are used as they are, without prepareRequest(), so the application id goes into
    // the form. A delay that is NaN or infinite is sent as 0.
    Fields fields = {{"device_id", regId},
                     {"os", os()},
                     {"title", title},
                     {"message", message},
                     {"delay", VelmoraTraceModule::text(std::isfinite(delay) ? delay : 0.0)},
                     {"app_id", appId}};
    request(ACTIVATE_NATIFICATION, std::string(ACTIVATE_NATIFICATION), fields, std::move(onSuccess),
            std::move(onError));
}

void VelmoraApiConnector::deactivateAllNatififivation(const std::string& appId, const std::string& regId,
                                                      Success onSuccess, Failure onError) {
    // The same device_id and app_id fields as in the activation are sent, with no id of a single
    // notification.
    Fields fields = {{"device_id", regId}, {"app_id", appId}};
    request(DEACTIVATE_ALL_NATIFICATIONS, std::string(DEACTIVATE_ALL_NATIFICATIONS), fields,
            std::move(onSuccess), std::move(onError));
}
