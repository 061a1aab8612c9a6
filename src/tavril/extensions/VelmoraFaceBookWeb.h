#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Lifetime.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/IVelmoraFaceBookInterface.h"

namespace platform {
class PageBridge;
}

// The social-network connector in a web page. The hosting page does the work through its functions
// "isSupport", "getMyInfo", "getFriendsInfo", "inviteFriends", "share" and "event", called through the
// page bridge registered under EXTENSION; the page answers invites by calling our "_invite".
//
// The page is asked "isSupport" until it first answers true; while it has not, every operation does
// nothing and no event comes. Page calls are synchronous, so init() on a supported page announces
// "on_user_ready" and then "on_friend_list_ready" before it returns. A friends request with `first`
// (the default) starts the list afresh, so asking twice does not list the friends twice. Login, logout,
// the hash key and the token belong to the page: login and logout return at once, hashKey and token are
// null, and isLogin is true.
class VelmoraFaceBookWeb : public VelmoraSingleton<VelmoraFaceBookWeb>, public IVelmoraFaceBookInterface {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.PageBridge";

    explicit VelmoraFaceBookWeb(Token);

    void init(const std::optional<std::string>& applicationId) override;
    std::optional<std::string> hashKey() override { return std::nullopt; }
    bool isLogin() override { return true; }
    User me() const override { return player_; }
    std::optional<std::string> token() override { return std::nullopt; }
    std::optional<std::string> appID() override { return applicationID_; }
    Users friendsWhoPlayToo() const override { return friends_; }
    void getFriendsInfo(const std::optional<std::string>& request = std::nullopt,
                        FriendsHandler onRequest = nullptr, ErrorHandler onError = nullptr,
                        bool first = true) override;
    bool invite(const std::string& url, const std::string& imageUrl,
                InviteHandler handler = nullptr) override;
    bool share(const std::string& url, const std::string& imageUrl, const std::string& title,
               const std::string& description, BoolHandler handler = nullptr) override;
    void login(BoolHandler) override {}
    void logout(BoolHandler) override {}
    bool isSupport() override;
    void event(const std::string& name) override;

    // The page's answer to an invite: the JSON text of the invited recipients.
    void _invite(const std::string& text);

  private:
    void getMyInfo();

    std::shared_ptr<platform::PageBridge> page_;
    User player_;
    std::optional<std::string> applicationID_;
    bool supported_ = false;
    InviteHandler inviteHandler_;
    Users friends_;
    platform::Lifetime life_;
};
