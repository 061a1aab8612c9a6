/*
 * Most calls go into a list of short texts, counters or plain fields that a test compares
 * afterwards. Answers do not come by themselves: a test calls answer, fire, reply or done to
 * dispatch one, and sets fields such as signedIn to choose what the queries return. The texts are
 * part of what tests compare, so rewording one changes expectations elsewhere. Nothing is locked,
 * so use each fake from one thread.
 */
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/extensions/GameCenterExtension.h"
#include "platform/extensions/LocalNotificationExtension.h"
#include "platform/extensions/PlayGamesExtension.h"
#include "platform/extensions/PushExtension.h"
#include "platform/extensions/RatePromptExtension.h"
#include "platform/extensions/ShareSheetExtension.h"

// Scriptable stand-ins for the native services: each records the calls it gets, and the test decides
// when and how the service answers.

struct FakeGameCenter : platform::GameCenterExtension {
    bool supported = true;
    bool bannersAvailable = true;
    // authenticateLocalUser does not change this. A test that plays a successful login sets it and
    // then sends the result with answer().
    bool signedIn = false;
    // Makes reportScore and reportAchievement throw before they record anything, so a refused
    // report leaves no entry in calls.
    bool throwOnReport = false;
    std::vector<std::string> calls;

    bool isSupported() const override { return supported; }
    bool areAchievementBannersAvailable() const override { return bannersAvailable; }
    void showAchievementBanners(bool on) override { calls.push_back(on ? "banners on" : "banners off"); }
    bool isUserAuthenticated() const override { return signedIn; }
    void authenticateLocalUser() override { calls.push_back("login"); }
    void showAchievementsView() override { calls.push_back("achievements view"); }
    void showLeaderboardView(const std::string& board) override { calls.push_back("leaderboard " + board); }
    void reportScore(std::int32_t score, const std::string& board) override {
        if (throwOnReport)
            throw std::runtime_error("score refused");
        calls.push_back("score " + std::to_string(score) + " " + board);
    }
    void reportAchievement(const std::string& id, double value) override {
        if (throwOnReport)
            throw std::runtime_error("achievement refused");
        // The value is cut to a whole number for the text: 33.9 is recorded as 33. A test that
        // cares about fractions cannot see them here.
        calls.push_back("achievement " + id + " " + std::to_string(static_cast<int>(value)));
    }
    void resetAchievements() override { calls.push_back("reset"); }

    // Runs the listeners at once, inside this call, so their effects can be checked on the next
    // line.
    void answer(Result result, const std::string& type = "result") { results.dispatch({result, type}); }
    // Counts calls by how they begin. With "score 5 a" and "score 7 b" recorded, "score" gives 2
    // and "score 5" gives 1; a prefix also matches longer words, so "score 5" would count "score
    // 50 a" too.
    std::size_t count(const std::string& prefix) const {
        std::size_t n = 0;
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
};

struct FakePlayGames : platform::PlayGamesExtension {
    bool signedIn = false;
    std::vector<std::string> calls;

    void start(bool flag) override { calls.push_back(flag ? "start true" : "start false"); }
    bool isSignedIn() const override { return signedIn; }
    void signIn() override { calls.push_back("sign in"); }
    void showAchievements() override { calls.push_back("achievements"); }
    void showLeaderboard(const std::string& id) override { calls.push_back("leaderboard " + id); }
    void submitScore(const std::string& id, double score) override {
        // std::to_string writes a double with six decimals, so a score of 250 is recorded as
        // "250.000000". The Game Center fake takes an integer and records plain "250".
        calls.push_back("score " + id + " " + std::to_string(score));
    }
    void unlockAchievement(const std::string& id) override { calls.push_back("unlock " + id); }
};

struct FakePush : platform::PushExtension {
    bool sandbox = false;
    bool created = false;
    std::string androidSender;
    std::string iosSender;
    // What registrationId() returns. It stays empty until a test fills it, and registerDevice()
    // does not do so.
    std::string heldId;
    // Starts at -1 so that a badge cleared to 0 can be told from one that was never set.
    int badge = -1;
    int registerCalls = 0;

    void setSandbox(bool on) override { sandbox = on; }
    void create(const std::string& a, const std::string& i) override {
        created = true;
        androidSender = a;
        iosSender = i;
    }
    std::string registrationId() const override { return heldId; }
    // Only counted. The outcome of a registration is sent by the test with fire(), at the moment
    // it chooses.
    void registerDevice() override { ++registerCalls; }
    void setBadgeCount(int count) override { badge = count; }

    void fire(Event event, const std::string& text) { events.dispatch(event, text); }
};

struct FakeLocalNotifications : platform::LocalNotificationExtension {
    struct Post {
        std::string code;
        Notice notice;
    };
    std::vector<Post> posts;
    // Each notice is stored as a copy, so it can be examined after the caller's own object is
    // gone. A repeated code adds another post and does not replace the earlier one.
    void notify(const std::string& code, const Notice& notice) override { posts.push_back({code, notice}); }
};

struct FakeRatePrompt : platform::RatePromptExtension {
    int starts = 0;
    int monitors = 0;
    int shows = 0;
    // Keeps every set of settings in the order given, so a test can see both how often configure
    // ran and what changed between the calls.
    std::vector<Settings> configured;
    void start() override { ++starts; }
    void configure(const Settings& s) override { configured.push_back(s); }
    void monitor() override { ++monitors; }
    void showNow() override { ++shows; }
    void reply(Answer a) { answers.dispatch(a); }
};

struct FakeSheet : platform::ShareSheet {
    std::vector<std::string> calls;
    // Chooses the result of setMessage. The text is recorded before the answer, so a refused
    // message appears in calls as well.
    bool acceptMessage = true;
    void clear() override { calls.push_back("clear"); }
    void addLink(const std::string& url) override { calls.push_back("link " + url); }
    // Notes only that an image was added. The bitmap is not kept, so it is not held alive by the
    // fake and its contents cannot be checked.
    void addImage(std::shared_ptr<const platform::Bitmap>) override { calls.push_back("image"); }
    bool setMessage(const std::string& message) override {
        calls.push_back("message " + message);
        return acceptMessage;
    }
    void open() override { calls.push_back("open"); }
    // Stands for the sheet being finished by the user; open() alone does not send a status.
    void done() { status.dispatch("done"); }
};

struct FakeShareSheets : platform::ShareSheetExtension {
    bool supported = true;
    // Shares ownership of every sheet handed out, with the service it was made for. A test can
    // therefore inspect a sheet or call done() on it even when the code that asked for it has let
    // go.
    std::vector<std::pair<Service, std::shared_ptr<FakeSheet>>> sheets;
    bool isSupported() const override { return supported; }
    // Makes a sheet whatever supported says, so asking isSupported() first is up to the caller,
    // and a forgotten check shows as an entry in sheets.
    std::shared_ptr<platform::ShareSheet> createSheet(Service service) override {
        auto sheet = std::make_shared<FakeSheet>();
        sheets.emplace_back(service, sheet);
        return sheet;
    }
};
