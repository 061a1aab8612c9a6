#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Connection.h"
#include "platform/base/Lifetime.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/IVelmoraFaceBookInterface.h"

namespace platform {
class FacebookExtension;
}

// The social-network connector on devices, over the service registered under EXTENSION (looked up when
// the connector is created).
//
// init() starts the service, fixes the graph version "v2.6" and, with a user logged in, asks for the
// player and the friends. Graph requests go out one at a time, in calling order; a request that fails with
// error code 190 or -1 while nobody is logged in logs the user in (read permissions public_profile,
// user_friends, email, user_games_activity) and is sent again once that worked. The friends list is
// followed page by page (at most kMaxFriendPages pages).
//
// Every request ends with an answer: a request that cannot be sent (no graph service) or that fails with
// 190 while the service still reports a logged-in user reaches its error handler, so "on_user_ready" and
// "on_friend_list_ready" always come. Every login and logout handler is called once.
class VelmoraFaceBookMobile : public VelmoraSingleton<VelmoraFaceBookMobile>,
                              public IVelmoraFaceBookInterface {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.FaceBook";
    static constexpr const char* API_VERSION = "v2.6";
    static constexpr const char* MY_INFO = "/me?fields=id,name,email&metadata=0";
    static constexpr const char* FRIENDS = "/me/friends?fields=id,name,email&metadata=0";
    static constexpr int kMaxFriendPages = 100;

    explicit VelmoraFaceBookMobile(Token);

    void init(const std::optional<std::string>& applicationId) override;
    std::optional<std::string> hashKey() override;
    bool isLogin() override;
    User me() const override { return player_; }
    std::optional<std::string> token() override;
    std::optional<std::string> appID() override;
    Users friendsWhoPlayToo() const override { return friends_; }
    void getFriendsInfo(const std::optional<std::string>& request = std::nullopt,
                        FriendsHandler onRequest = nullptr, ErrorHandler onError = nullptr,
                        bool first = true) override;
    bool invite(const std::string& url, const std::string& imageUrl,
                InviteHandler handler = nullptr) override;
    bool share(const std::string& url, const std::string& imageUrl, const std::string& title,
               const std::string& description, BoolHandler handler = nullptr) override;
    void login(BoolHandler handler = nullptr) override;
    void logout(BoolHandler handler = nullptr) override;
    bool isSupport() override { return supported_; }
    void event(const std::string& name) override;

    // Requests waiting behind the one in flight.
    std::size_t waitingRequests() const { return queue_.size(); }

  private:
    using Payload = std::function<void(const std::string&)>;
    struct Request {
        std::string path;
        Payload onResponse;
        Payload onError;
    };
    struct Login;

    bool hasGraph() const;
    void graphRequest(const std::string& path, Payload onResponse, Payload onError);
    void send(Request request);
    void next();
    void getMyInfo(const std::string& path = MY_INFO);
    void friendsPage(const std::string& path, FriendsHandler onRequest, ErrorHandler onError, int page);
    void loginFinished(const std::shared_ptr<Login>& attempt, bool done);

    std::shared_ptr<platform::FacebookExtension> service_;
    User player_;
    std::optional<std::string> applicationID_;
    bool supported_ = false;
    bool graphRequestFlag_ = false;
    std::deque<Request> queue_;
    Users friends_;
    platform::Connection response_;
    platform::Connection error_;
    std::vector<std::shared_ptr<Login>> logins_;
    platform::Lifetime life_;
};
