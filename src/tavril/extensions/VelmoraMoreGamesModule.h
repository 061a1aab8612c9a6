#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Connection.h"
#include "platform/base/Lifetime.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"
#include "tavril/extensions/structure/VelmoraGameStructure.h"

namespace pugi {
class xml_document;
}

// The list of the maker's other games that the more-games screen shows.
//
// The list is fetched as XML from the add-ons' more_games_url (http or https only, through the runtime's
// loader: timeouts, size cap, TLS verification) and merged into the add-ons store under "games": a map
// from game id to the entry's stored form with its seen flag and the time "t" of the load that last listed
// it. Only the entries offered on the current system are kept. On a first run every entry counts as seen;
// later, an entry not stored before is new, and an entry that left the list is dropped.
//
// A load that fails (no answer, an error status, text that is not XML, or a list with no entry for this
// system) keeps the stored list as it is; only when nothing usable is stored is the copy that the package
// carries (CARRIED_COPY) merged instead. Every load, fetched or not, ends with
// "module_moregames_initialized".
//
// When the app goes to the background, natificate() posts the new-games and new-version notifications
// (through the local-notification module unless another sender is set) and announces "notifications" when
// it posted anything.
class VelmoraMoreGamesModule : public VelmoraSingleton<VelmoraMoreGamesModule>, public VelmoraServiceModule {
  public:
    static constexpr const char* STORE_KEY = "games";
    static constexpr const char* CARRIED_COPY = "data/moregames/games.xml";
    static constexpr double kTimeInterval = 1000;  // ms between the end of one load and the next

    // Posts a local notification of that type with the number.
    using NotificationSender = std::function<void(const std::string& type, std::uint32_t number)>;

    explicit VelmoraMoreGamesModule(Token);

    // Reads the stored list and starts the first load. Once, before every other operation.
    void ini();
    // Starts a reload unless one is under way or the last one ended 1000 ms ago or less.
    void update();
    // The notification pass, now when the list is loaded, else once at the end of the current load.
    void natificate();

    // The stored entries of this system, the highest index (the last in the list) first.
    std::vector<VelmoraGameStructure> games() const;
    // The stored entries not seen yet.
    std::uint32_t isNewGamesNotification() const;
    // Whether the list names a newer version of this game than the installed one.
    bool isUpdateNotification() const;
    std::uint32_t amount_notifications() const;
    bool initialized() const { return initialized_; }
    bool loading() const { return loading_; }
    // Marks every stored entry seen (the more-games screen does it when it closes). No event.
    void clearNewGamesNotifications();

    void setNotificationSender(NotificationSender sender) { sender_ = std::move(sender); }

    // The installed version against a listed one: true when the installed one is older, component by
    // component ("" counts as 0; a component that is not a number compares neither way).
    static bool olderThan(const std::string& installed, const std::string& listed);

  private:
    nlohmann::json storedList() const;
    void loaded(std::uint64_t generation, std::shared_ptr<const std::string> body);
    void failed(const std::string& why);
    void merge(const pugi::xml_document& list);
    void finish();
    void pass();
    static std::size_t entriesFor(const pugi::xml_document& list);

    bool first_ = false;
    bool loading_ = false;
    bool initialized_ = false;
    std::optional<double> lastUpdateTime_;
    std::uint64_t generation_ = 0;  // a reload drops the request before it
    bool passArmed_ = false;
    platform::Connection armedPass_;
    NotificationSender sender_;
    platform::Lifetime life_;
};
