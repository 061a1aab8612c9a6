#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tavril/extensions/VelmoraServiceModule.h"
#include "tavril/extensions/structure/VelmoraFaceBookUser.h"

// The social-network connector as the add-ons hand it out (`facebook`): the device connector on the phone
// and tablet build, the web connector in a web page.
//
// Each connector announces on itself, without data:
// - "on_user_ready" when a user-info request has ended (on success `me` holds a new record);
// - "on_friend_list_ready" when a friends request has ended, successfully or not.
//
// A user record without a usable id, or with a name, e-mail or link that is not text, is written to the
// debug trace as "Facebook user dropped" and kept neither as the player nor as a friend.
class IVelmoraFaceBookInterface : public VelmoraServiceModule {
  public:
    using User = std::shared_ptr<VelmoraFaceBookUser>;
    using Users = std::vector<User>;
    using FriendsHandler = std::function<void(const Users&)>;
    using ErrorHandler = std::function<void(const std::string&)>;
    using BoolHandler = std::function<void(bool)>;
    // An invite's outcome as the service reports it: a result text and a detail text.
    using InviteHandler = std::function<void(const std::string&, const std::string&)>;

    ~IVelmoraFaceBookInterface() override = default;

    // Starts the connector with the application id and, where a user is present, asks for the player's
    // record and the friends list.
    virtual void init(const std::optional<std::string>& applicationId) = 0;
    virtual std::optional<std::string> hashKey() = 0;
    virtual bool isLogin() = 0;
    virtual User me() const = 0;
    virtual std::optional<std::string> token() = 0;
    virtual std::optional<std::string> appID() = 0;
    // The friends collected so far, in the order delivered (a copy).
    virtual Users friendsWhoPlayToo() const = 0;
    virtual void getFriendsInfo(const std::optional<std::string>& request = std::nullopt,
                                FriendsHandler onRequest = nullptr, ErrorHandler onError = nullptr,
                                bool first = true) = 0;
    virtual bool invite(const std::string& url, const std::string& imageUrl,
                        InviteHandler handler = nullptr) = 0;
    virtual bool share(const std::string& url, const std::string& imageUrl, const std::string& title,
                       const std::string& description, BoolHandler handler = nullptr) = 0;
    virtual void login(BoolHandler handler = nullptr) = 0;
    virtual void logout(BoolHandler handler = nullptr) = 0;
    virtual bool isSupport() = 0;
    virtual void event(const std::string& name) = 0;
};
