#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Lifetime.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"
#include "tavril/extensions/VelmoraServiceSettings.h"

// The client of the publisher's web API. Every operation is one POST of a URL-encoded form to a path
// below the base address (the setting "api.domain"); the JSON reply goes to the success callback, a
// failure to the error callback as "httpRequestError". Exactly one of them runs, later, from the main
// loop, never inside the call; none runs once the client is gone.
//
// A request fails when it cannot be sent, gets no answer within its time limit, answers with an HTTP
// status outside 200 to 299, sends more than the reply cap, or answers with anything but a JSON object or
// list (an empty reply included): a reply that does not parse is logged ("request error parse") and
// dropped, never half delivered. Ids from outside (the app id, the player's id, the friends' ids) are
// percent-encoded into the path and the query, so they can change nothing else of the address.
//
// Traces (plain debug output): the address with its path template, one "Params:" line per form field
// (the values of secrets - token, app_id, device_id, email - are never written), the HTTP status and the
// start of the reply.
class VelmoraApiConnector : public VelmoraSingleton<VelmoraApiConnector>, public VelmoraServiceModule {
  public:
    static constexpr const char* CONNECT = "/{app_id}/{fb_user_id}/connect";
    static constexpr const char* SAVE = "/{app_id}/{fb_user_id}/score";
    static constexpr const char* GET_FRIENDS_DATA = "/{app_id}/{fb_user_id}/friends?{friends_list}";
    static constexpr const char* ACTIVATE_NATIFICATION = "/notification/set";
    static constexpr const char* DEACTIVATE_ALL_NATIFICATIONS = "/notification/delete";
    static constexpr const char* REQUEST_ERROR = "httpRequestError";
    // Replies nested deeper than this are refused.
    static constexpr int MAX_REPLY_DEPTH = 64;

    using Success = std::function<void(const nlohmann::json&)>;
    using Failure = std::function<void(const std::string&)>;

    // What the player operations read of a social-network user: the id, the name and the e-mail.
    struct Player {
        std::optional<std::string> id;
        std::optional<std::string> name;
        std::optional<std::string> email;
    };

    // Takes its settings from the package's services file.
    explicit VelmoraApiConnector(Token);
    ~VelmoraApiConnector() override;

    const std::string& domain() const { return settings_.apiDomain; }
    void setSettings(VelmoraServiceSettings settings) { settings_ = std::move(settings); }
    const VelmoraServiceSettings& settings() const { return settings_; }

    // The player operations need a player with an id; without one the request fails without being sent.
    void connect(const std::string& appId, const std::string& token, const std::optional<Player>& player,
                 Success onSuccess = nullptr, Failure onError = nullptr);
    void save(const std::string& appId, const std::string& token, const std::optional<Player>& player,
              const nlohmann::json& data, Success onSuccess = nullptr, Failure onError = nullptr);
    // The friends' ids (texts or numbers) go into the query as "friends=11,12,13"; a request without a
    // single usable id fails without being sent.
    void getFriendsData(const std::string& appId, const std::string& token,
                        const std::optional<Player>& player, const nlohmann::json& friends,
                        Success onSuccess = nullptr, Failure onError = nullptr);
    void activateNatififivation(const std::string& appId, const std::string& regId, const std::string& title,
                                const std::string& message, double delay, Success onSuccess = nullptr,
                                Failure onError = nullptr);
    void deactivateAllNatififivation(const std::string& appId, const std::string& regId,
                                     Success onSuccess = nullptr, Failure onError = nullptr);

    // The operating system the API is told: "ios" on iOS, else "android".
    static std::string os();
    // The reply as the success callback gets it; nothing when it is not a JSON object or list within the
    // depth limit.
    static std::optional<nlohmann::json> parseReply(const std::string& text);

  private:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // What a request's path is filled from (defined with the requests).
    struct Params;

    static std::optional<std::string> prepareRequest(const std::string& pathTemplate, const Params& params);
    void request(const std::string& pathTemplate, const std::optional<std::string>& path,
                 const Fields& fields, Success onSuccess, Failure onError);
    void failLater(Failure onError);

    VelmoraServiceSettings settings_;
    platform::Lifetime life_;
};
