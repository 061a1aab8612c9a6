/*
 * Scripted versions of the social network's device service and of the web page that hosts the
 * game. Requests are stored as plain values or joined strings, and the handlers passed with them
 * are kept rather than run. A test plays the other side by emitting a response, calling a stored
 * handler or filling in the page's function table.
 */
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/extensions/FacebookExtension.h"
#include "platform/extensions/PageBridge.h"

// The social network's device service as a script: graph requests are recorded in `sent` and answered by
// the test (respond / fail); logins end as the test says.
class FakeFacebook : public platform::FacebookExtension {
  public:
    void initialize(const std::string& id) override {
        // A refused initialization throws before the state changes, so hasGraph() stays false and
        // no id is stored.
        if (failInit)
            throw std::runtime_error("init refused");
        initializedWith = id;
        graph = true;
    }
    bool hasGraph() const override { return graph; }
    void setGraphApiVersion(const std::string& v) override { version = v; }
    void graphRequest(const std::string& path) override { sent.push_back(path); }
    bool isLoggedIn() const override { return loggedIn; }
    std::string accessToken() const override { return "token-1"; }
    void requestReadPermissions(const std::vector<std::string>& p) override {
        // Only the latest permission list is kept, while the counter covers all requests. The
        // login state is left alone; the test sets loggedIn itself.
        permissions = p;
        ++loginRequests;
    }
    void logOut() override { loggedIn = false; }
    bool appInvite(const std::string& url, const std::string& image,
                   std::function<void(const std::string&, const std::string&)> handler) override {
        invites.push_back(url + " " + image);
        // Returning true only says the invite was accepted. Its outcome comes when the test calls
        // the stored handler, and a second invite replaces the first one's handler.
        inviteHandler = std::move(handler);
        return true;
    }
    bool canShareLinks() const override { return linkShare; }
    bool shareLink(const platform::FacebookLink& link, std::function<void(bool)> handler) override {
        // The four fields are joined in a fixed order, title, content address, image address,
        // description, so one string comparison checks them all.
        shared.push_back(link.contentTitle + "|" + link.contentUrl + "|" + link.imageUrl + "|" +
                         link.contentDescription);
        shareHandler = std::move(handler);
        return true;
    }
    void logEvent(const std::string& name) override { events.push_back(name); }
    std::string hashKey() const override { return "HASH"; }

    // The signal carries text, so the body is serialized here as a reply from the network would
    // be.
    void respond(const nlohmann::json& body) { graphResponse.emit(body.dump()); }
    void fail(const nlohmann::json& body) { graphError.emit(body.dump()); }

    bool graph = false;
    bool loggedIn = false;
    bool linkShare = true;
    bool failInit = false;
    std::string initializedWith;
    std::string version;
    std::vector<std::string> sent;
    std::vector<std::string> permissions;
    int loginRequests = 0;
    std::vector<std::string> invites;
    std::vector<std::string> shared;
    std::vector<std::string> events;
    std::function<void(const std::string&, const std::string&)> inviteHandler;
    std::function<void(bool)> shareHandler;
};

// A hosting page: its functions by name; every call is recorded as "name(args)".
class FakePage : public platform::PageBridge {
  public:
    nlohmann::json call(const std::string& name, const std::vector<nlohmann::json>& args) override {
        // The arguments are dumped as a JSON array, so f called with 1 and "x" is recorded as
        // f[1,"x"]. Recording comes before the lookup, so a call to an unknown function is listed
        // even though it throws.
        calls.push_back(name + nlohmann::json(args).dump());
        auto it = functions.find(name);
        if (it == functions.end())
            throw std::runtime_error("no page function " + name);
        return it->second(args);
    }
    void addCallback(const std::string& name, std::function<void(const std::string&)> fn) override {
        callbacks[name] = std::move(fn);
    }

    std::map<std::string, std::function<nlohmann::json(const std::vector<nlohmann::json>&)>> functions;
    std::map<std::string, std::function<void(const std::string&)>> callbacks;
    std::vector<std::string> calls;
};
