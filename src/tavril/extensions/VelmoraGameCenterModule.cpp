/*
 * Passes achievement, score and view requests to the Game Center service and announces how they
 * end as events. A request either reaches the service, whose answer comes back through onResult(),
 * or ends at once in finish(). Reports made without a signed-in player are held in stack_ as
 * closures until a login result replays them through checkSteck(). Views and resets share one busy
 * overlay, which the result handlers take down. ini() has to run first, since service_ is null
 * until then.
 */
#include "tavril/extensions/VelmoraGameCenterModule.h"

#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>

#include "VelmoraGameFrameworkAddons.h"
#include "VelmoraGameFrameworkAddonsEvents.h"
#include "platform/display/Sprite.h"
#include "platform/extensions/ExtensionRegistry.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/view/VelmoraBusySprite.h"

namespace {

using Events = VelmoraGameFrameworkAddonsEvents;
using Result = platform::GameCenterExtension::Result;

VelmoraTraceModule& trace() {
    return VelmoraTraceModule::instance();
}

void track(const std::string& name) {
    VelmoraGameFrameworkAddons::instance().trackEvent(name);
}

std::string errorText(std::exception_ptr error) {
    try {
        // Rethrowing is the way to reach the object behind an exception_ptr; what is not a
        // std::exception gets a fixed text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

VelmoraGameCenterModule::VelmoraGameCenterModule(Token) {}

VelmoraGameCenterModule::~VelmoraGameCenterModule() {
    // Ended before the overlay is disposed, so that no service result runs onResult() on a module
    // being torn down.
    life_.end();
    disposeBusyForm();
}

std::int32_t VelmoraGameCenterModule::toInt32(double score) {
    // Not a number and the infinities must leave here: fmod would give not a number for them, and
    // converting that to an integer is undefined.
    if (!std::isfinite(score))
        return 0;
    constexpr double kWrap = 4294967296.0;
    // fmod keeps the sign of its first argument, so the result lies strictly between -4294967296
    // and 4294967296.
    double wrapped = std::fmod(std::trunc(score), kWrap);
    // Moves negative values into the unsigned 32-bit range: -1.5 is cut to -1 and becomes
    // 4294967295, which the next step turns back into -1.
    if (wrapped < 0)
        wrapped += kWrap;
    // The upper half stands for negative numbers, as in two's complement: 3000000000.7 is cut to
    // 3000000000 and becomes -1294967296. After this the value fits std::int32_t, so the cast is
    // defined.
    if (wrapped >= 2147483648.0)
        wrapped -= kWrap;
    return static_cast<std::int32_t>(wrapped);
}

void VelmoraGameCenterModule::ini() {
    try {
        // lookUp() reports failure by its text; an empty one lets the set-up go on.
        const std::string error = lookUp(EXTENSION);
        if (!error.empty())
            throw std::runtime_error(error);
        service_ = platform::ExtensionRegistry::instance().findAs<platform::GameCenterExtension>(EXTENSION);
        if (!service_)
            throw std::runtime_error("Error: extension '" + std::string(EXTENSION) +
                                     "' is not a Game Center service");
        if (service_->areAchievementBannersAvailable())
            service_->showAchievementBanners(true);
        login();
    } catch (...) {
        trace().log({errorText(std::current_exception())});
        trace().log({"GameCenter::Error INI GameCenter System. Exctension should be in PACKAGE"});
    }
    // Outside the try block, so a throw from the banners or the login does not cost the
    // subscription. Without a usable service it does nothing.
    iniEvents();
}

// Asks the service anew on each call and counts a throw as unsupported, so callers need a single
// test before they use service_.
bool VelmoraGameCenterModule::available() const {
    if (!service_)
        return false;
    try {
        return service_->isSupported();
    } catch (...) {
        return false;
    }
}

bool VelmoraGameCenterModule::isUserAuthenticated() const {
    if (!available())
        return false;
    try {
        return service_->isUserAuthenticated();
    } catch (...) {
        return false;
    }
}

void VelmoraGameCenterModule::login() {
    trace().log({"GameCenter::User is not login. Trying to login..."});
    if (available()) {
        service_->authenticateLocalUser();
    } else {
        // Takes the same path as a refused login, so reports already queued are replayed and fail
        // instead of waiting for an answer that cannot come.
        onAuthFailed("authenticationFailed");
    }
}

void VelmoraGameCenterModule::iniEvents() {
    // The connected() test lets ini() run again without a second subscription, which would
    // announce each result twice.
    if (!available() || results_.connected())
        return;
    results_ = service_->results.add(
        [this](const platform::GameCenterExtension::ResultEvent& event) { onResult(event); }, life_);
}

void VelmoraGameCenterModule::showAchievements(const Target& target) {
    trace().log({"GameCenter::showAchievements"});
    // Tested before the overlay goes up, so a view that cannot open does not flash one. The closed
    // event lets a caller that waits for the view go on.
    if (!available())
        return finish(Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED,
                      Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED, true);
    track("gamecenter_view_medals");
    // Stays up while the view is open; the closed result or the catch block below removes it.
    iniBusyForm(target);
    try {
        service_->showAchievementsView();
    } catch (...) {
        trace().log({errorText(std::current_exception())});
        finish(Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED, Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED,
               true);
    }
}

void VelmoraGameCenterModule::showLeaderBoard(const std::string& board, const Target& target) {
    trace().log({"GameCenter::showLeaderBoard", board});
    if (!available())
        return finish(Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED, Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED,
                      true);
    track("gamecenter_view_leaderboard_" + board);
    iniBusyForm(target);
    try {
        service_->showLeaderboardView(board);
    } catch (...) {
        trace().log({errorText(std::current_exception())});
        // No closed result can be counted on after a throw, so the event is sent from here and the
        // overlay goes with it.
        finish(Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED, Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED, true);
    }
}

// Sends the report, queues it or fails it, depending on the login and the flag. For example, the
// first report while signed out is queued and starts a login; if that is refused, the replay
// arrives with withOutLogin true, finds nobody signed in and ends in the failed event.
void VelmoraGameCenterModule::takeAchievement(const std::string& name, double value, const Target& target,
                                              bool withOutLogin) {
    trace().log({"GameCenter::takeAchievement", name, std::isfinite(value) ? value : 0.0});
    auto fail = [this] {
        finish(Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED, Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED,
               false);
    };
    if (!available())
        return fail();
    if (isUserAuthenticated()) {
        track("gamecenter_take_medal_" + name);
        try {
            // A value that is not finite is reported as 0, matching what the trace line shows.
            service_->reportAchievement(name, std::isfinite(value) ? value : 0);
        } catch (...) {
            trace().log({errorText(std::current_exception())});
            fail();
        }
    } else if (!withOutLogin) {
        // The queue may wait long for a login, so it holds the target weakly and does not keep a
        // display object alive; a target gone by then is replayed as null.
        std::weak_ptr<platform::display::Sprite> weak = target;
        addToStack([this, name, value, weak] { takeAchievement(name, value, weak.lock(), true); });
    } else {
        fail();
    }
}

void VelmoraGameCenterModule::submitScoreToLeaderBoard(const std::string& board, double score,
                                                       const Target& target, bool withOutLogin) {
    trace().log({"GameCenter::submitScoreToLeaderBoard", board, std::isfinite(score) ? score : 0.0});
    // The overlay is left alone, since a score report does not put one up and the one showing may
    // belong to a view or a reset.
    auto fail = [this] {
        finish(Events::GAMECENTER_SCORE_REPORT_FAILED, Events::GAMECENTER_SCORE_REPORT_FAILED, false);
    };
    if (!available())
        return fail();
    if (isUserAuthenticated()) {
        track("gamecenter_submit_score_" + board);
        try {
            // The wrap happens only on sending; a queued call keeps the full double. A score of
            // 12.9 is sent as 12.
            service_->reportScore(toInt32(score), board);
        } catch (...) {
            trace().log({errorText(std::current_exception())});
            fail();
        }
    } else if (!withOutLogin) {
        std::weak_ptr<platform::display::Sprite> weak = target;
        addToStack([this, board, score, weak] { submitScoreToLeaderBoard(board, score, weak.lock(), true); });
    } else {
        fail();
    }
}

void VelmoraGameCenterModule::resetAchievements(const Target& target, bool withOutLogin) {
    trace().log({"GameCenter::resetAchievements"});
    // Goes up before the checks, so each failure below has to end in fail(), which takes it down
    // again. A queued reset leaves it up until the login result.
    iniBusyForm(target);
    auto fail = [this] {
        finish(Events::GAMECENTER_ACHIEVEMENT_RESET_FAILED, Events::GAMECENTER_ACHIEVEMENT_RESET_FAILED,
               true);
    };
    if (!available())
        return fail();
    if (isUserAuthenticated()) {
        track("gamecenter_reset_medals");
        try {
            service_->resetAchievements();
        } catch (...) {
            trace().log({errorText(std::current_exception())});
            fail();
        }
    } else if (!withOutLogin) {
        std::weak_ptr<platform::display::Sprite> weak = target;
        addToStack([this, weak] { resetAchievements(weak.lock(), true); });
    } else {
        fail();
    }
}

void VelmoraGameCenterModule::iniBusyForm(const Target& target) {
    // One overlay serves all operations; while it is up, the target of a further request is
    // ignored.
    if (busy_)
        return;
    busy_ = VelmoraBusySprite::create(target);
}

void VelmoraGameCenterModule::disposeBusyForm() {
    if (!busy_)
        return;
    // The member is emptied before dispose(), so code that dispose() runs sees no overlay and
    // cannot dispose it twice.
    auto busy = std::move(busy_);
    busy_.reset();
    busy->dispose();
}

void VelmoraGameCenterModule::addToStack(std::function<void()> call) {
    // An existing queue means that a login has already been started for it, so the call just
    // joins.
    if (stack_) {
        stack_->push_back(std::move(call));
        return;
    }
    stack_.emplace();
    // Queued before login(), because login() without a service replays the queue before it
    // returns, and a call added afterwards would be left behind.
    stack_->push_back(std::move(call));
    login();
}

void VelmoraGameCenterModule::checkSteck() {
    if (!stack_)
        return;
    // The queue is taken before the replay: a report made by a listener during the replay starts a queue
    // of its own, which this replay neither runs nor drops.
    std::vector<std::function<void()>> entries = std::move(*stack_);
    // Moving from the optional leaves it engaged, so it needs the reset; otherwise the next report
    // would join an old queue and start no login.
    stack_.reset();
    for (auto& call : entries) {
        // Caught per entry, so one failing report does not stop those behind it.
        try {
            call();
        } catch (...) {
            trace().log({errorText(std::current_exception())});
        }
    }
}

void VelmoraGameCenterModule::onAuthFailed(const std::string& type) {
    track("gamecenter_logout");
    // Comes before the replay: a queued reset puts up a fresh overlay there, which a later dispose
    // would remove while the reset is still running.
    disposeBusyForm();
    trace().log({"GameCenter::", type});
    checkSteck();
}

// type is only the trace text; listeners receive event. The overlay is removed before the
// dispatch, so a listener that opens another view gets an overlay of its own.
void VelmoraGameCenterModule::finish(const std::string& type, const char* event, bool removeBusy) {
    if (removeBusy)
        disposeBusyForm();
    trace().log({"GameCenter::" + type});
    dispatchEventWith(event);
}

void VelmoraGameCenterModule::onResult(const platform::GameCenterExtension::ResultEvent& event) {
    const std::string& type = event.type;
    // The last argument of finish() tells whether the result ends an operation that owns the
    // overlay: closed views and resets do, while opened views, scores and achievements leave it
    // standing.
    switch (event.result) {
        case Result::AuthSucceeded:
            track("gamecenter_logined");
            disposeBusyForm();
            trace().log({"GameCenter::" + type});
            checkSteck();
            return;
        case Result::AuthFailed:
            return onAuthFailed(type);
        case Result::LeaderboardViewOpened:
            return finish(type, Events::GAMECENTER_LEADERBOARD_VIEW_OPENED, false);
        case Result::LeaderboardViewClosed:
            return finish(type, Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED, true);
        case Result::AchievementsViewOpened:
            return finish(type, Events::GAMECENTER_ACHIEVEMENTS_VIEW_OPENED, false);
        case Result::AchievementsViewClosed:
            return finish(type, Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED, true);
        case Result::ScoreReported:
            return finish(type, Events::GAMECENTER_SCORE_REPORT_SUCCEEDED, false);
        case Result::ScoreFailed:
            return finish(type, Events::GAMECENTER_SCORE_REPORT_FAILED, false);
        case Result::AchievementReported:
            return finish(type, Events::GAMECENTER_ACHIEVEMENT_REPORT_SUCCEEDED, false);
        case Result::AchievementFailed:
            return finish(type, Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED, false);
        case Result::AchievementReset:
            return finish(type, Events::GAMECENTER_ACHIEVEMENT_RESET_SUCCEEDED, true);
        case Result::AchievementResetFailed:
            return finish(type, Events::GAMECENTER_ACHIEVEMENT_RESET_FAILED, true);
    }
}
