#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Signal.h"
#include "platform/extensions/Extension.h"

namespace platform {

// A link post for FacebookExtension::shareLink.
struct FacebookLink {
    std::string contentTitle;
    std::string contentUrl;
    std::string imageUrl;
    std::string contentDescription;
};

// The social network's device service: initialisation, the graph service, the login manager, app invites,
// link shares, the app-event log and the hash key. Any call may throw when the service cannot answer.
// Reports come on the signals, on the main thread.
class FacebookExtension : public Extension {
  public:
    virtual void initialize(const std::string& applicationId) = 0;

    // The graph service exists once initialize() has run.
    virtual bool hasGraph() const = 0;
    virtual void setGraphApiVersion(const std::string& version) = 0;
    // A request for a path relative to the versioned graph endpoint (with its query). It ends with exactly
    // one report: graphResponse with the reply body, or graphError with the error body (JSON with an
    // "error" object holding a "code").
    virtual void graphRequest(const std::string& path) = 0;
    Signal<std::string> graphResponse;
    Signal<std::string> graphError;

    // The login manager.
    virtual bool isLoggedIn() const = 0;
    virtual std::string accessToken() const = 0;
    // Ends with one of loginDone, loginCancelled, loginError.
    virtual void requestReadPermissions(const std::vector<std::string>& permissions) = 0;
    virtual void logOut() = 0;
    Signal<> loginDone;
    Signal<> loginCancelled;
    Signal<std::string> loginError;

    // Invites friends; the service reports the outcome to the handler itself.
    virtual bool appInvite(const std::string& url, const std::string& imageUrl,
                           std::function<void(const std::string&, const std::string&)> handler) = 0;
    // Whether link posts can be made on this device.
    virtual bool canShareLinks() const = 0;
    // Shares a link post; the handler learns once whether it was shared.
    virtual bool shareLink(const FacebookLink& link, std::function<void(bool)> handler) = 0;
    virtual void logEvent(const std::string& name) = 0;
    virtual std::string hashKey() const = 0;
};

}  // namespace platform
