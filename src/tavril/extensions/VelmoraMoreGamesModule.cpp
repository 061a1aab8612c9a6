/*
 * Keeps a stored map of games in step with a downloaded XML list and derives the notification
 * counts from it. ini() must come first, as it decides whether this is a first run; then update()
 * leads through loaded() to merge(), or to failed(), and each finished load ends in finish(). The
 * store is the one copy of the list: the queries read it anew on each call, and the module itself
 * holds only load state. A notification pass asked for during a load waits for the event that
 * finish() sends.
 */
#include "tavril/extensions/VelmoraMoreGamesModule.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "VelmoraGameFrameworkAddons.h"
#include "VelmoraGameFrameworkAddonsEvents.h"
#include "platform/runtime/UrlOpener.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/extensions/VelmoraNotificationModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace {

VelmoraGameFrameworkAddons& addons() {
    return VelmoraGameFrameworkAddons::instance();
}

// In milliseconds, the unit of kTimeInterval.
double now() {
    return VelmoraEnvironment::current().clock->nowMs();
}

// The components of a dotted version as numbers; "" is 0, text that is not a number is NaN.
std::vector<double> components(const std::string& version) {
    std::vector<double> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        const std::string part =
            version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // An empty part comes from a leading, trailing or doubled dot: "1..3" gives 1, 0, 3 and
        // "1." gives 1, 0.
        if (part.empty()) {
            out.push_back(0);
        } else {
            char* end = nullptr;
            const double value = std::strtod(part.c_str(), &end);
            // The whole part has to be numeric, so "2b" becomes NaN and not 2.
            out.push_back(end == part.c_str() + part.size() ? value : std::nan(""));
        }
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return out;
}

}  // namespace

VelmoraMoreGamesModule::VelmoraMoreGamesModule(Token)
    : sender_([](const std::string& type, std::uint32_t number) {
          // The notification module is looked up when something is sent, so constructing this
          // module does not need it yet.
          VelmoraGameFrameworkAddons::instance().notifications().sendNotification(type, number);
      }) {}

bool VelmoraMoreGamesModule::olderThan(const std::string& installed, const std::string& listed) {
    const auto mine = components(installed);
    const auto theirs = components(listed);
    // Components compare as numbers, so "1.9" is older than "1.10". The first difference decides,
    // and only positions present in both are compared: "1.2" against "1.2.1" gives false. A NaN
    // fails both tests and leaves the decision to the next component.
    for (std::size_t i = 0; i < mine.size() && i < theirs.size(); ++i) {
        if (mine[i] < theirs[i])
            return true;
        if (mine[i] > theirs[i])
            return false;
    }
    return false;
}

// A missing or malformed list becomes an empty object, so callers can iterate or search without a
// check.
nlohmann::json VelmoraMoreGamesModule::storedList() const {
    auto stored = addons().getLocalStore(STORE_KEY);
    if (!stored || !stored->is_object())
        return nlohmann::json::object();
    return *stored;
}

void VelmoraMoreGamesModule::ini() {
    // A stored list that is not a map of entries is as good as none.
    const auto stored = addons().getLocalStore(STORE_KEY);
    bool usable = false;
    if (stored && stored->is_object()) {
        for (const auto& [id, form] : stored->items()) {
            (void)id;
            // One entry that can be restored is enough to make this a later run.
            usable = usable || VelmoraGameStructure::restore(form) != nullptr;
        }
    }
    if (!usable) {
        // Makes merge() mark entries it has not stored before as seen, so a new player is not told
        // that the whole list is new.
        first_ = true;
        if (stored)
            VelmoraTraceModule::instance().log({"Warning: the stored more-games list is unreadable"});
    }
    update();
}

void VelmoraMoreGamesModule::update() {
    // The gap must exceed the interval: after a load that ended at 5000, a call at 6000 is refused
    // and one at 6001 starts a load.
    if (loading_ || (lastUpdateTime_ && now() - *lastUpdateTime_ <= kTimeInterval))
        return;
    // While this is false, natificate() waits for the end of the load instead of counting from the
    // old list.
    initialized_ = false;
    const std::uint64_t generation = ++generation_;  // drops the request before this one
    loading_ = true;
    const std::string& url = addons().more_games_url();
    if (!platform::isOpenableUrl(url)) {
        // Only web addresses are asked for; anything else is a failed load.
        failed("not a web address");
        return;
    }
    addons().loader().loadText(url, platform::guarded(life_.owner(), [this, generation](auto body) {
                                   if (generation == generation_)
                                       loaded(generation, std::move(body));
                               }));
}

// An entry counts when it has a child element named for the current system; merge() applies the
// same test, so a list that gets past this check cannot empty the store.
std::size_t VelmoraMoreGamesModule::entriesFor(const pugi::xml_document& list) {
    std::size_t n = 0;
    for (const auto& game : list.document_element().children("game"))
        n += game.child(VelmoraGameStructure::platformElement()) ? 1 : 0;
    return n;
}

void VelmoraMoreGamesModule::loaded(std::uint64_t, std::shared_ptr<const std::string> body) {
    if (!body) {
        failed("no answer");
        return;
    }
    pugi::xml_document list;
    if (!list.load_buffer(body->data(), body->size()) || !list.document_element()) {
        failed("not XML");
        return;
    }
    if (entriesFor(list) == 0) {
        // An error page or an empty answer must not wipe the list.
        failed("no game for this system");
        return;
    }
    merge(list);
}

// Ends the load with the stored list if at least one entry can be restored, else tries the
// packaged copy. The store is not written here.
void VelmoraMoreGamesModule::failed(const std::string& why) {
    (void)why;  // the log line names the address only
    VelmoraTraceModule::instance().log({"Error loading " + addons().more_games_url()});
    bool stored = false;
    const nlohmann::json list = storedList();
    for (const auto& [id, form] : list.items()) {
        (void)id;
        stored = stored || VelmoraGameStructure::restore(form) != nullptr;
    }
    if (stored) {
        finish();
        return;
    }
    // Nothing usable is stored: the carried copy stands in, read from the package.
    const std::uint64_t generation = generation_;
    // loading_ stays set while the copy is read, so update() starts nothing else until finish()
    // has run.
    addons().loader().loadText(
        addons().resolveLoadPath(CARRIED_COPY),
        platform::guarded(life_.owner(), [this, generation](auto body) {
            if (generation != generation_)
                return;
            pugi::xml_document list;
            if (body && list.load_buffer(body->data(), body->size()) && list.document_element()) {
                merge(list);
            } else {
                // The load still has to end, or loading_ would block later updates and a waiting
                // notification pass would not run.
                VelmoraTraceModule::instance().log({"Error loading " + std::string(CARRIED_COPY)});
                finish();
            }
        }));
}

// Rebuilds the entries from the list, carries over their seen flags and removes ids that are no
// longer listed.
void VelmoraMoreGamesModule::merge(const pugi::xml_document& list) {
    const char* element = VelmoraGameStructure::platformElement();
    nlohmann::json map = storedList();
    const double t = now();
    std::set<std::string> listed;
    std::uint32_t index = 0;
    for (const auto& game : list.document_element().children("game")) {
        if (!game.child(element))
            continue;
        // The index counts only entries offered here: of three games with the middle one skipped,
        // the others get 0 and 1.
        VelmoraGameStructure record(game, index++);
        const std::string id = record.id();
        // A known id keeps its flag; if its old form cannot be restored it counts as unseen. An id
        // repeated within the list meets the entry just written and replaces it.
        if (auto old = map.find(id); old != map.end()) {
            auto stored = VelmoraGameStructure::restore(*old);
            record.setActive(stored ? stored->active() : false);
        } else {
            record.setActive(first_);
        }
        nlohmann::json form = record.object();
        form["t"] = t;
        map[id] = std::move(form);
        listed.insert(id);
    }
    for (auto it = map.begin(); it != map.end();) {
        // erase() invalidates the iterator but returns the next one, so the loop advances by hand.
        if (listed.count(it.key()) == 0)
            it = map.erase(it);
        else
            ++it;
    }
    // Written before finish() sends its event, so listeners already read the new list.
    addons().setLocalStore(STORE_KEY, std::move(map));
    finish();
}

// The state is settled before the event goes out, because a listener may call back: natificate()
// then passes at once. The time is taken here, so the interval runs from the end of a load.
void VelmoraMoreGamesModule::finish() {
    initialized_ = true;
    loading_ = false;
    first_ = false;
    lastUpdateTime_ = now();
    dispatchEventWith(VelmoraGameFrameworkAddonsEvents::MODULE_MOREGAMES_INITIALIZED);
}

void VelmoraMoreGamesModule::natificate() {
    if (initialized_) {
        pass();
        return;
    }
    // Several calls during one load share a single listener and so produce one pass.
    if (passArmed_)
        return;
    passArmed_ = true;
    armedPass_ = addEventListener(VelmoraGameFrameworkAddonsEvents::MODULE_MOREGAMES_INITIALIZED,
                                  [this](const VelmoraGameFrameworkEvent&) { pass(); });
}

void VelmoraMoreGamesModule::pass() {
    // Disarmed first, so the listener serves one load and later loads do not notify by themselves.
    passArmed_ = false;
    armedPass_.disconnect();
    std::uint32_t n = isNewGamesNotification();
    if (n > 0 && sender_)
        sender_(VelmoraGameFrameworkAddonsEvents::NOTIFICATION_NEW_GAMES, n);
    if (isUpdateNotification()) {
        // The version notification carries the running total: with 3 unseen games and a newer
        // version, the first message says 3 and the second 4. With no unseen games only the second
        // goes out, with 1.
        ++n;
        if (sender_)
            sender_(VelmoraGameFrameworkAddonsEvents::NOTIFICATION_NEW_GAME_VERSION, n);
    }
    // Depends on the count alone, so the event is sent even when no sender is set.
    if (n > 0)
        dispatchEventWith(VelmoraGameFrameworkAddonsEvents::NOTIFICATION);
}

std::vector<VelmoraGameStructure> VelmoraMoreGamesModule::games() const {
    std::vector<VelmoraGameStructure> out;
    const nlohmann::json list = storedList();
    for (const auto& [id, form] : list.items()) {
        (void)id;
        if (auto record = VelmoraGameStructure::restore(form))
            out.push_back(*record);
    }
    // The JSON object iterates in id order, and the stable sort keeps that order among entries
    // with equal indexes.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.index() > b.index(); });
    return out;
}

std::uint32_t VelmoraMoreGamesModule::isNewGamesNotification() const {
    std::uint32_t n = 0;
    const nlohmann::json list = storedList();
    for (const auto& [id, form] : list.items()) {
        (void)id;
        auto record = VelmoraGameStructure::restore(form);
        // An entry that cannot be restored is not counted.
        n += record && !record->active() ? 1 : 0;
    }
    return n;
}

bool VelmoraMoreGamesModule::isUpdateNotification() const {
    const auto list = storedList();
    // The application's own entry is found by using its name as the game id; if it is not listed
    // there is no update to report.
    auto own = list.find(addons().app_name());
    if (own == list.end())
        return false;
    auto record = VelmoraGameStructure::restore(*own);
    return record && olderThan(addons().app_version(), record->version());
}

// The same total that pass() reaches after both of its checks.
std::uint32_t VelmoraMoreGamesModule::amount_notifications() const {
    return isNewGamesNotification() + (isUpdateNotification() ? 1 : 0);
}

void VelmoraMoreGamesModule::clearNewGamesNotifications() {
    auto stored = addons().getLocalStore(STORE_KEY);
    if (!stored || !stored->is_object())
        return;
    for (auto& [id, form] : stored->items()) {
        (void)id;
        // Forms that cannot be restored are left as they are; setting a key on a form that is,
        // say, a number or a text would throw.
        if (VelmoraGameStructure::restore(form))
            form["active"] = true;
    }
    addons().setLocalStore(STORE_KEY, std::move(*stored));
}
