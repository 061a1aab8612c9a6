/*
 * Wraps the platform's Facebook extension: login, graph requests, the player and the friends,
 * invites, shares and app events. Graph requests run one at a time: graphRequest sends or queues,
 * send waits for the answer or the error, and next starts the one that waited longest, all sharing
 * graphRequestFlag_, queue_ and one pair of signal connections. A finished login loads the player
 * and the friends through that same queue. The extension may be absent, so service_ is tested
 * before use, and what it throws is caught here and turned into a plain failure.
 */
#include "tavril/extensions/VelmoraFaceBookMobile.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "VelmoraGameFrameworkAddonsEvents.h"
#include "platform/extensions/ExtensionRegistry.h"
#include "platform/extensions/FacebookExtension.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/extensions/VelmoraDebugTrace.h"

namespace {

// The error payload a request gets when it could not be sent at all.
const char* kNotSent = R"({"error":{"message":"the graph service is not there"}})";

// Meant for use inside a catch block; elsewhere there is no current exception and the text is
// "unknown error".
std::string current() {
    return velmoraErrorText(std::current_exception());
}

// Whether the error payload asks for a new login: "error"."code" 190 or -1, as a number or as text.
bool asksForLogin(const nlohmann::json& payload) {
    // The checks run in this order because [] on a const JSON value must not be used with a
    // missing key, and contains finds nothing in a non-object.
    if (!payload.is_object() || !payload.contains("error") || !payload["error"].is_object())
        return false;
    const auto& error = payload["error"];
    auto code = error.find("code");
    if (code == error.end())
        return false;
    // Comparing as double lets 190 and 190.0 both match.
    if (code->is_number())
        return code->get<double>() == 190 || code->get<double>() == -1;
    if (code->is_string())
        return code->get<std::string>() == "190" || code->get<std::string>() == "-1";
    return false;
}

// Parses without throwing. Text that is not JSON becomes an empty object, so asksForLogin then
// finds no error code and answers false.
nlohmann::json parsed(const std::string& payload) {
    auto json = nlohmann::json::parse(payload, nullptr, false);
    if (json.is_discarded()) {
        velmoraDebugTrace({"graphRequest onResponse ERRRO", "not JSON: " + payload.substr(0, 80)});
        return nlohmann::json::object();
    }
    return json;
}

}  // namespace

// One pending login call. logins_ owns it until loginFinished removes it; the three connections
// are kept here so that whichever signal comes first can cut off the other two.
struct VelmoraFaceBookMobile::Login {
    BoolHandler handler;
    platform::Connection done;
    platform::Connection cancelled;
    platform::Connection error;
};

VelmoraFaceBookMobile::VelmoraFaceBookMobile(Token) {
    lookUp(EXTENSION);
    service_ = platform::ExtensionRegistry::instance().findAs<platform::FacebookExtension>(EXTENSION);
}

void VelmoraFaceBookMobile::init(const std::optional<std::string>& applicationId) {
    try {
        applicationID_ = applicationId;
        if (!service_)
            throw std::runtime_error("Error: extension '" + std::string(EXTENSION) +
                                     "' is not in the package");
        service_->initialize(applicationId.value_or(""));
        service_->setGraphApiVersion(API_VERSION);
        velmoraDebugTrace({"hash key = " + service_->hashKey()});
        // With a session already open, the player and the friends are loaded without a login: the
        // first request is sent and the second waits in the queue.
        if (service_->isLoggedIn()) {
            getMyInfo();
            getFriendsInfo();
        }
        supported_ = true;
    } catch (...) {
        velmoraDebugTrace({"Facebook init", current()});
    }
}

std::optional<std::string> VelmoraFaceBookMobile::hashKey() {
    try {
        if (!service_)
            throw std::runtime_error("no service");
        return service_->hashKey();
    } catch (...) {
        velmoraDebugTrace({current()});
        return std::nullopt;
    }
}

bool VelmoraFaceBookMobile::isLogin() {
    try {
        if (!service_)
            throw std::runtime_error("no service");
        return service_->isLoggedIn();
    } catch (...) {
        velmoraDebugTrace({"Facebook isLogin", current()});
        return false;
    }
}

std::optional<std::string> VelmoraFaceBookMobile::token() {
    if (!service_)
        return std::nullopt;
    try {
        if (!service_->isLoggedIn())
            return std::nullopt;
        return service_->accessToken();
    } catch (...) {
        velmoraDebugTrace({"Facebook token", current()});
        return std::nullopt;
    }
}

std::optional<std::string> VelmoraFaceBookMobile::appID() {
    if (!service_)
        return std::nullopt;
    try {
        // The id stored by init is given out only while the player is logged in.
        return service_->isLoggedIn() ? applicationID_ : std::nullopt;
    } catch (...) {
        velmoraDebugTrace({"Facebook appID", current()});
        return std::nullopt;
    }
}

// A service that throws here counts as having no graph, so callers can use the answer without a
// try block of their own.
bool VelmoraFaceBookMobile::hasGraph() const {
    try {
        return service_ && service_->hasGraph();
    } catch (...) {
        return false;
    }
}

// --- the graph queue ----------------------------------------------------------------------------------

void VelmoraFaceBookMobile::graphRequest(const std::string& path, Payload onResponse, Payload onError) {
    // In this case onError runs before graphRequest returns, so callers must be ready for an
    // immediate answer.
    if (!hasGraph()) {
        // Nothing can be sent: the request is answered as failed, so its caller hears back.
        if (onError)
            onError(kNotSent);
        return;
    }
    Request request{path, std::move(onResponse), std::move(onError)};
    // The service's signals carry only a payload and do not say which request they answer, so a
    // second request may not start while one is under way.
    if (graphRequestFlag_) {
        queue_.push_back(std::move(request));
        return;
    }
    send(std::move(request));
}

void VelmoraFaceBookMobile::send(Request request) {
    graphRequestFlag_ = true;
    // Both signal handlers and the retry after a login need the same request, hence the shared
    // pointer.
    auto shared = std::make_shared<Request>(std::move(request));
    auto owner = life_.owner();
    response_ = service_->graphResponse.connect(
        [this, shared](const std::string& payload) {
            // Both connections are cut before any handler runs, so this request cannot be answered
            // twice and the next one can connect its own pair.
            response_.disconnect();
            error_.disconnect();
            (void)parsed(payload);
            // The handler gets the raw text even if it is not JSON; the parse above only traces
            // that case.
            if (shared->onResponse)
                shared->onResponse(payload);
            // The flag stays set until here, so a request made inside the handler joins the end of
            // the queue instead of overtaking those already waiting.
            next();
        },
        owner);
    error_ = service_->graphError.connect(
        [this, shared](const std::string& payload) {
            response_.disconnect();
            error_.disconnect();
            const auto error = parsed(payload);
            // Stays true if the service throws, so an unknown login state leads to onError and not
            // to a login prompt.
            bool loggedIn = true;
            try {
                loggedIn = service_->isLoggedIn();
            } catch (...) {
            }
            // A new login is tried only if the payload asks for one and the service is logged out.
            // Code 190 with a session still open goes straight to onError.
            if (asksForLogin(error) && !loggedIn) {
                // After a successful login the same request is queued or sent again; after a
                // failed one its caller gets the original error payload.
                login(platform::guarded(life_.owner(), [this, shared, payload](bool ok) {
                    if (ok)
                        graphRequest(shared->path, shared->onResponse, shared->onError);
                    else if (shared->onError)
                        shared->onError(payload);
                }));
            } else if (shared->onError) {
                shared->onError(payload);
            }
            // The queue moves on without waiting for the login to end.
            next();
        },
        owner);
    try {
        service_->graphRequest(shared->path);
    } catch (...) {
        // The request never left, so no signal is to be expected: its connections are dropped, the
        // caller is told and the queue goes on.
        response_.disconnect();
        error_.disconnect();
        velmoraDebugTrace({"graphRequest", current()});
        if (shared->onError)
            shared->onError(kNotSent);
        next();
    }
}

// Ends the current request and starts the oldest waiting one. The flag is cleared first, so an
// empty queue leaves the class idle and the next graphRequest sends at once.
void VelmoraFaceBookMobile::next() {
    graphRequestFlag_ = false;
    if (queue_.empty())
        return;
    Request request = std::move(queue_.front());
    queue_.pop_front();
    // The graph can go away while requests wait. Each of them is then failed in order by the
    // repeated call, until the queue is empty.
    if (!hasGraph()) {
        if (request.onError)
            request.onError(kNotSent);
        next();
        return;
    }
    send(std::move(request));
}

// --- requests -----------------------------------------------------------------------------------------

void VelmoraFaceBookMobile::getMyInfo(const std::string& path) {
    graphRequest(
        path,
        [this](const std::string& payload) {
            auto user = std::make_shared<VelmoraFaceBookUser>(payload);
            // An invalid reply leaves the previous player_ in place. The event is sent after
            // success and failure alike, so it means the request has ended, not that a new player
            // is there.
            if (user->valid())
                player_ = std::move(user);
            else
                velmoraDebugTrace({"Facebook user dropped", payload.substr(0, 200)});
            dispatchEventWith(VelmoraGameFrameworkAddonsEvents::FACEBOOK_ON_USER_INFO_READY);
        },
        [this](const std::string&) {
            dispatchEventWith(VelmoraGameFrameworkAddonsEvents::FACEBOOK_ON_USER_INFO_READY);
        });
}

void VelmoraFaceBookMobile::getFriendsInfo(const std::optional<std::string>& request,
                                           FriendsHandler onRequest, ErrorHandler onError, bool first) {
    // A first call starts a new list; any other call adds to the present one and counts as page 2
    // towards the page limit.
    if (first)
        friends_ = Users{};
    friendsPage(request && !request->empty() ? *request : std::string(FRIENDS), std::move(onRequest),
                std::move(onError), first ? 1 : 2);
}

// Loads one page, appends its valid users to friends_ and calls itself for the next. The event and
// onRequest come only after the last page, with the whole list.
void VelmoraFaceBookMobile::friendsPage(const std::string& path, FriendsHandler onRequest,
                                        ErrorHandler onError, int page) {
    graphRequest(
        path,
        [this, onRequest, onError, page](const std::string& payload) {
            auto reply = nlohmann::json::parse(payload, nullptr, false);
            // A reply that is not an object is treated as an empty page: it adds nobody, has no
            // next link and ends the loading as a success.
            if (!reply.is_object())
                reply = nlohmann::json::object();
            if (auto data = reply.find("data"); data != reply.end() && data->is_array()) {
                for (const auto& element : *data) {
                    auto user = VelmoraFaceBookUser::from(element);
                    if (user->valid())
                        friends_.push_back(std::move(user));
                    else
                        velmoraDebugTrace({"Facebook user dropped", element.dump().substr(0, 200)});
                }
            }
            std::string nextLink;
            if (auto paging = reply.find("paging"); paging != reply.end() && paging->is_object()) {
                if (auto n = paging->find("next"); n != paging->end() && n->is_string())
                    nextLink = n->get<std::string>();
            }
            // Pages up to and including kMaxFriendPages are loaded; a next link on the last of
            // them is ignored, which bounds the chain.
            if (!nextLink.empty() && page < kMaxFriendPages) {
                // The next link is a full address, while requests here use paths. With P as the
                // prefix, "Pme/friends?after=x" becomes "/me/friends?after=x"; a link without the
                // prefix is passed on unchanged.
                const std::string prefix = VelmoraEnvironment::current().graphBase + API_VERSION + "/";
                if (auto at = nextLink.find(prefix); !prefix.empty() && at != std::string::npos)
                    nextLink.replace(at, prefix.size(), "/");
                friendsPage(nextLink, onRequest, onError, page + 1);
                return;
            }
            dispatchEventWith(VelmoraGameFrameworkAddonsEvents::FACEBOOK_ON_FRINEDS_LIST_READY);
            if (onRequest)
                onRequest(friends_);
        },
        [this, onError](const std::string&) {
            // Friends from earlier pages stay in friends_, and the caller gets this fixed text,
            // not the service's payload.
            dispatchEventWith(VelmoraGameFrameworkAddonsEvents::FACEBOOK_ON_FRINEDS_LIST_READY);
            if (onError)
                onError("On Error");
        });
}

// --- login --------------------------------------------------------------------------------------------

void VelmoraFaceBookMobile::login(BoolHandler handler) {
    if (!hasGraph()) {
        if (handler)
            handler(false);
        return;
    }
    event("login");
    // An open session answers at once and, unlike a finished login, does not reload the player or
    // the friends.
    if (isLogin()) {
        if (handler)
            handler(true);
        return;
    }
    auto attempt = std::make_shared<Login>();
    attempt->handler = std::move(handler);
    // The attempt owns the connections whose callbacks refer to it; a strong pointer in them would
    // form a cycle and keep it alive.
    std::weak_ptr<Login> weak = attempt;
    auto owner = life_.owner();
    attempt->done = service_->loginDone.connect(
        [this, weak] {
            if (auto a = weak.lock())
                loginFinished(a, true);
        },
        owner);
    attempt->cancelled = service_->loginCancelled.connect(
        [this, weak] {
            if (auto a = weak.lock())
                loginFinished(a, false);
        },
        owner);
    attempt->error = service_->loginError.connect(
        [this, weak](const std::string&) {
            if (auto a = weak.lock())
                loginFinished(a, false);
        },
        owner);
    // Stored before the service is asked, because loginFinished ignores an attempt that is not in
    // the list, even if the answer comes during the call.
    logins_.push_back(attempt);
    try {
        service_->requestReadPermissions({"public_profile", "user_friends", "email", "user_games_activity"});
    } catch (...) {
        velmoraDebugTrace({"Facebook login", current()});
        loginFinished(attempt, false);
    }
}

// Ends one attempt. Several may be pending on the same signals; a single loginDone then finishes
// each of them in turn.
void VelmoraFaceBookMobile::loginFinished(const std::shared_ptr<Login>& attempt, bool done) {
    auto it = std::find(logins_.begin(), logins_.end(), attempt);
    // Not in the list means already finished, so a late second outcome does not call the handler
    // again.
    if (it == logins_.end())
        return;
    logins_.erase(it);
    attempt->done.disconnect();
    attempt->cancelled.disconnect();
    attempt->error.disconnect();
    if (done)
        event("logined");
    // The handler runs before the reloads below, so a graph request it repeats gets into the queue
    // ahead of them.
    if (auto handler = std::move(attempt->handler))
        handler(done);
    if (done) {
        getMyInfo();
        getFriendsInfo();
    }
}

void VelmoraFaceBookMobile::logout(BoolHandler handler) {
    event("logout");
    if (service_) {
        try {
            if (service_->isLoggedIn())
                service_->logOut();
        } catch (...) {
            velmoraDebugTrace({"Facebook logout", current()});
        }
    }
    // The handler hears true in every case, even without a service or after logOut has thrown.
    if (handler)
        handler(true);
}

// --- invites, shares, events --------------------------------------------------------------------------

bool VelmoraFaceBookMobile::invite(const std::string& url, const std::string& imageUrl,
                                   InviteHandler handler) {
    event("invite");
    try {
        if (!service_)
            throw std::runtime_error("no service");
        std::function<void(const std::string&, const std::string&)> reply;
        // Without a handler the reply stays empty; a wrapped empty function would look callable to
        // the service.
        if (handler)
            reply = platform::guarded(life_.owner(), std::move(handler));
        return service_->appInvite(url, imageUrl, std::move(reply));
    } catch (...) {
        velmoraDebugTrace({"Facebook invite", current()});
        return false;
    }
}

bool VelmoraFaceBookMobile::share(const std::string& url, const std::string& imageUrl,
                                  const std::string& title, const std::string& description,
                                  BoolHandler handler) {
    try {
        // Here the caller learns of the failure from the return value alone; the handler is not
        // called and no "share" event is logged.
        if (!service_ || !service_->canShareLinks())
            return false;
        platform::FacebookLink link{title, url, imageUrl, description};
        event("share");
        // The outcome reaches the handler once, however the service reports it.
        auto answered = std::make_shared<bool>(false);
        // Copies of this function share one flag through the pointer. It is set before the handler
        // runs, so a report arriving during the handler is ignored too.
        auto once = [handler = std::move(handler), answered](bool shared) {
            if (*answered)
                return;
            *answered = true;
            if (handler)
                handler(shared);
        };
        return service_->shareLink(link, platform::guarded(life_.owner(), std::move(once)));
    } catch (...) {
        velmoraDebugTrace({"Facebook share", current()});
        return false;
    }
}

// A missing service is passed over quietly, which lets logout and invite call this before they
// test service_.
void VelmoraFaceBookMobile::event(const std::string& name) {
    if (!service_)
        return;
    try {
        service_->logEvent(name);
    } catch (...) {
        // An app event that cannot be logged changes nothing.
    }
}
