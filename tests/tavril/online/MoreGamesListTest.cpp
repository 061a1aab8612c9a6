/*
 * Tests of the list of other games: fetched from a server, stored locally, merged with what was
 * there before and, with nothing else to use, taken from a copy carried in the package. The
 * fixture runs the whole framework on a temporary data folder, so a second run on the same folder
 * acts as a restart. Loads finish only while the test pumps, which lets tests look at the module
 * before and after a load ends.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "LoopbackServer.h"
#include "OnlineFixture.h"

namespace {

const char* kListPath = "/api/xml/mobile/games.xml";

// A <game> offered on the web (and, with `phone`, on iOS and Android too) at that version.
std::string game(const std::string& id, const std::string& version = "1.0.0", bool phone = false) {
    // The id is also part of the image and store addresses, so a test can tell from an address
    // which game and which system it belongs to.
    std::string g = "<game><id>" + id + "</id><image>http://icons.test/" + id + ".png</image>";
    g += "<web><version>" + version + "</version><url>https://games.test/" + id + "</url></web>";
    if (phone) {
        g += "<ios><version>" + version + "</version><url>https://ios.test/" + id + "</url></ios>";
        g +=
            "<android><version>" + version + "</version><url>https://android.test/" + id + "</url></android>";
    }
    return g + "</game>";
}
// Keeps the given order, which matters: the module shows the last listed game first.
std::string list(const std::vector<std::string>& games) {
    std::string out = "<games>";
    for (const auto& g : games) out += g;
    return out + "</games>";
}

class MoreGamesList : public OnlineFixture {
  protected:
    // Puts the real carried list into the package folder of the test, so the fallback tests read
    // the file that the program ships with.
    void SetUp() override {
        OnlineFixture::SetUp();
        const auto carried = root_ / "package" / VelmoraMoreGamesModule::CARRIED_COPY;
        std::filesystem::create_directories(carried.parent_path());
        std::filesystem::copy_file(std::filesystem::path(TB_SOURCE_DIR) / "assets/data/moregames/games.xml",
                                   carried);
    }
    // A run of the program: the framework afresh on the same data folder, the store open, the list started
    // and its first load ended.
    void run(const platform::PlatformProfile& profile = desktop()) {
        // Data on disk is left alone here. A test that wants a first run has to empty the data
        // folder itself.
        installOnline(profile, server.base());
        describe();
        VelmoraGameFrameworkAddons::instance().openStore();
        // Posted notifications and the module's own event go into one list, so the tests can check
        // their order relative to each other. An entry reads "type count".
        module().setNotificationSender([this](const std::string& type, std::uint32_t n) {
            posted.push_back(type + " " + std::to_string(n));
        });
        connections.push_back(
            module().addEventListener(VelmoraGameFrameworkAddonsEvents::NOTIFICATION,
                                      [this](const auto&) { posted.push_back("notifications"); }));
        // Connected before the list is started so that the first load is counted too.
        connections.push_back(
            module().addEventListener(VelmoraGameFrameworkAddonsEvents::MODULE_MOREGAMES_INITIALIZED,
                                      [this](const auto&) { ++loads; }));
        module().ini();
        waitForLoad();
    }
    // Replaces the reply for the list's path, for later loads only; nothing is fetched until the
    // module asks.
    void serve(const std::string& body, int status = 200) { server.set(kListPath, {status, body}); }
    void waitForLoad() {
        // Also holds after a failed load: initialized() says that the load has ended, not that it
        // succeeded.
        ASSERT_TRUE(pumpUntil([this] { return module().initialized(); })) << "the load never ended";
    }
    void reload() {
        // One millisecond past the 1000 ms that must lie between loads; with less, update() would
        // start nothing and the old list would be checked again.
        clock->advance(1001);
        module().update();
        waitForLoad();
    }
    static VelmoraMoreGamesModule& module() { return VelmoraMoreGamesModule::instance(); }
    // Ids in the module's own order, with a star on those not yet seen. For example {"c*", "a"}
    // means that c is new and a is known.
    static std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (const auto& g : module().games()) out.push_back(g.id() + (g.active() ? "" : "*"));
        return out;
    }

    LoopbackServer server;
    std::vector<std::string> posted;
    int loads = 0;
    std::vector<platform::Connection> connections;
};

TEST_F(MoreGamesList, TheListIsFetchedStoredAndReadBackAfterARestart) {
    serve(list({game("a"), game("b"), game("c")}));
    run();
    EXPECT_EQ(ids(), (std::vector<std::string>{"c", "b", "a"}))
        << "the last listed first; all seen on a first run";
    EXPECT_EQ(module().amount_notifications(), 0u);
    // The query is recorded with the request, although the server looks up its reply by path
    // alone.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], std::string(kListPath) + "?0.25")
        << "the query is the run's random number";
    EXPECT_EQ(module().games()[0].url(), "https://games.test/c");

    // The next run reads the stored list before its own load has ended; the new game counts as new.
    server.set(kListPath, {200, list({game("a"), game("b"), game("c"), game("d")})});
    // Set up by hand instead of through run(), which waits for the load: the stored list has to be
    // checked while that load is still under way.
    installOnline(desktop(), server.base());
    describe();
    VelmoraGameFrameworkAddons::instance().openStore();
    module().ini();
    EXPECT_FALSE(module().initialized());
    EXPECT_EQ(ids(), (std::vector<std::string>{"c", "b", "a"}));
    waitForLoad();
    // The games of the first run keep their seen flags from the stored list, so d alone is new.
    EXPECT_EQ(ids(), (std::vector<std::string>{"d*", "c", "b", "a"}));
    EXPECT_EQ(module().isNewGamesNotification(), 1u);
}

// Each step is a further load in the same run, merged with the result of the step before. A game
// keeps its flag as long as it stays listed; one that drops out is forgotten and comes back as
// new, as b does in the third and fourth lists.
TEST_F(MoreGamesList, SuccessiveLoadsMergeSeenFlagsAsTheListChanges) {
    struct Step {
        std::vector<std::string> games;
        // In the list a, b, a, the later a takes the highest place and keeps its seen flag, so the
        // result is a, then b*.
        std::vector<std::string> expect;  // ids, highest index first, "*" for unseen
    };
    const std::vector<Step> steps = {
        {{game("a"), game("b")}, {"b", "a"}},
        {{game("a"), game("b"), game("c")}, {"c*", "b", "a"}},
        {{game("a"), game("c")}, {"c*", "a"}},                   // b left the list
        {{game("a"), game("b"), game("c")}, {"c*", "b*", "a"}},  // b back: new again
        {{game("a"), game("b"), game("a")}, {"a", "b*"}},        // the later place of a wins
        {{game("a"), game("com.tolvani.trufflebash")}, {"com.tolvani.trufflebash*", "a"}},  // our own too
    };
    // The first list comes from a first run, where all games count as seen; that is why its
    // expectation has no stars.
    serve(list(steps[0].games));
    run();
    EXPECT_EQ(ids(), steps[0].expect);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        serve(list(steps[i].games));
        reload();
        EXPECT_EQ(ids(), steps[i].expect) << "step " << i;
    }
    // Reloading the same list afterwards shows that the merge keeps the cleared flags instead of
    // marking the games as new again.
    module().clearNewGamesNotifications();
    reload();
    EXPECT_EQ(ids(), (std::vector<std::string>{"com.tolvani.trufflebash", "a"})) << "cleared flags stay";
}

// Both web-only games fall away on Android.
TEST_F(MoreGamesList, OnlyTheEntriesOfTheSystemAreKept) {
    serve(list({game("web1"), game("both", "1.0.0", true), game("web2")}));
    run(android());
    EXPECT_EQ(ids(), std::vector<std::string>{"both"});
    EXPECT_EQ(module().games()[0].url(), "https://android.test/both");
    // The index counts kept entries only: this game is second in the file but gets 0.
    EXPECT_EQ(module().games()[0].index(), 0u);
}

// New games are posted first with their count. A newer version of the game itself follows, with a
// number one higher than that count: two new games and an update give 2 and then 3. The closing
// event comes only if something was posted.
TEST_F(MoreGamesList, TheNotificationPassPostsNewGamesThenTheNewVersion) {
    struct Case {
        const char* name;
        int newGames;
        const char* ownVersion;  // null: our own game is not listed
        std::vector<std::string> posted;
    };
    const std::vector<Case> cases = {
        {"two new and an update",
         2,
         "1.0.5",
         {"notifications_new_games 2", "notifications_new_game_version 3", "notifications"}},
        {"an update only", 0, "1.1", {"notifications_new_game_version 1", "notifications"}},
        {"one new", 1, "1.0.4", {"notifications_new_games 1", "notifications"}},
        {"neither", 0, nullptr, {}},
    };
    for (const auto& c : cases) {
        // Each case needs a first run, in which the listed games count as seen. With the data of
        // the case before, that would not hold.
        std::filesystem::remove_all(root_ / "data");
        std::filesystem::create_directories(root_ / "data");
        posted.clear();
        std::vector<std::string> first = {game("a")};
        // Our own game is in both lists, so it never counts as a new one; only its version can
        // lead to a post. The installed version is 1.0.4, so 1.0.5 and 1.1 do and 1.0.4 does not.
        if (c.ownVersion)
            first.push_back(game("com.tolvani.trufflebash", c.ownVersion));
        serve(list(first));
        run();
        std::vector<std::string> later = first;
        // Added only for the second load, so these are the only unseen games.
        for (int i = 0; i < c.newGames; ++i) later.push_back(game("new" + std::to_string(i)));
        serve(list(later));
        reload();
        // Drops anything posted while loading, leaving the single pass under test.
        posted.clear();
        module().natificate();
        EXPECT_EQ(posted, c.posted) << c.name;
    }
}

// A notification pass asked for while a load is under way is put off until the load ends, and
// several requests become one. The pass then counts from the new list, so b is included.
TEST_F(MoreGamesList, DeactivationsDuringALoadGiveOnePassAtItsEnd) {
    serve(list({game("a")}));
    run();
    serve(list({game("a"), game("b")}));
    clock->advance(1000);
    // The gap must be more than 1000 ms, so at exactly 1000 the call does nothing and the module
    // stays initialized.
    module().update();
    EXPECT_TRUE(module().initialized()) << "1000 ms after the last load nothing starts";
    clock->advance(1);
    module().update();
    EXPECT_FALSE(module().initialized());
    module().update();  // under way: nothing more
    for (int i = 0; i < 3; ++i) module().natificate();
    EXPECT_TRUE(posted.empty());
    waitForLoad();
    EXPECT_EQ(posted, (std::vector<std::string>{"notifications_new_games 1", "notifications"}));
    const auto requests = server.requests();
    // One request from the first run and one from the reload; the extra update() during the load
    // added none.
    ASSERT_EQ(requests.size(), 2u);
    // The random query is chosen once per run, not once per load.
    EXPECT_EQ(requests[0], requests[1]) << "every load of a run asks for the same address";
}

TEST_F(MoreGamesList, AFailedLoadKeepsTheStoredListAndTheCarriedCopyStandsInForNone) {
    serve(list({game("a"), game("b")}));
    run();
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    // Three ways to fail: a bad status with an otherwise valid list, broken XML, and well-formed
    // XML without any game. All three must leave the stored list in place and log the address.
    const std::vector<Case> cases = {
        {"server error", 500, list({game("x")})},
        {"not XML", 200, "<games><game>"},
        {"no game for this system", 200, "<maintenance>back soon</maintenance>"},
    };
    for (const auto& c : cases) {
        serve(c.body, c.status);
        lines.clear();
        // Taken before the reload because a failed load still announces its end, exactly once.
        const int before = loads;
        reload();
        EXPECT_EQ(ids(), (std::vector<std::string>{"b", "a"})) << c.name;
        EXPECT_EQ(loads, before + 1) << c.name;
        EXPECT_FALSE(module().loading()) << c.name;
        EXPECT_TRUE(logged("Error loading " + server.base() + kListPath + "?0.25")) << c.name;
    }

    // With nothing stored, the carried copy: 20 web entries on the desktop, one on a phone.
    for (const auto& [profile, count] : {std::pair{desktop(), 20u}, std::pair{android(), 1u}}) {
        // Removing the stored list and then the server's reply leaves the carried copy as the only
        // source.
        std::filesystem::remove_all(root_ / "data");
        std::filesystem::create_directories(root_ / "data");
        server.remove(kListPath);
        run(profile);
        EXPECT_EQ(module().games().size(), count);
        EXPECT_EQ(module().isNewGamesNotification(), 0u) << "a first run has seen them all";
        // These ids come from the shipped file and not from a test list, so only their common
        // prefix is checked.
        for (const auto& g : module().games()) EXPECT_EQ(g.id().rfind("com.tolvani.", 0), 0u);
    }
}

TEST_F(MoreGamesList, AnUnreadableStoredListCountsAsNone) {
    installOnline(desktop(), server.base());
    describe();
    auto& addons = VelmoraGameFrameworkAddons::instance();
    addons.openStore();
    // The entry has the stored shape, but its XML breaks off, so it cannot be restored. The module
    // must then go on as if nothing were stored and use the carried copy.
    addons.setLocalStore("games", nlohmann::json{{"a", {{"xml", "<game><id>"}, {"active", true}}}});
    server.remove(kListPath);
    module().ini();
    waitForLoad();
    EXPECT_EQ(module().games().size(), 20u);
}

TEST_F(MoreGamesList, AnAddressThatIsNotAWebAddressIsNotAskedFor) {
    server.remove(kListPath);
    // No server address is given, because the list's address is set directly two calls below.
    installOnline(desktop(), "");
    describe();
    VelmoraGameFrameworkAddons::instance().setMoreGamesUrl("file:///etc/passwd");
    VelmoraGameFrameworkAddons::instance().openStore();
    module().ini();
    // A refused address still has to end the load, or the module would never become initialized
    // and the carried copy would not appear.
    waitForLoad();
    EXPECT_EQ(module().games().size(), 20u) << "the carried copy";
    EXPECT_TRUE(logged("Error loading file:///etc/passwd"));
}

// The first component that differs decides: 1.1 is newer than 1.0.4, and 1.0.5 is not newer than
// 1.1.0 although 5 is larger than 0.
TEST_F(MoreGamesList, VersionsCompareComponentByComponent) {
    struct Case {
        const char* installed;
        const char* listed;
        bool older;
    };
    for (const Case& c :
         {Case{"1.0.4", "1.0.5", true}, Case{"1.0.4", "1.1", true}, Case{"1.0.4", "1.0.4", false},
          Case{"1.0.4", "1.0.4.1", false}, Case{"1.0.4", "1.0.3", false}, Case{"1.0.4", "0.9.9", false},
          Case{"1.1.0", "1.0.5", false}, Case{"1.0.4", "1.x.5", true}, Case{"1..4", "1.0.5", true},
          Case{"1.0.4", "", false}}) {
        EXPECT_EQ(VelmoraMoreGamesModule::olderThan(c.installed, c.listed), c.older)
            << c.installed << " vs " << c.listed;
    }
}

TEST_F(MoreGamesList, EntriesAreValuesAndTheirStoredFormReadsBack) {
    pugi::xml_document doc;
    doc.load_string(game("g", "2.0", true).c_str());
    // The index 7 and the active flag are not in the XML, so finding them in the copy shows that
    // the stored form carries them as well.
    VelmoraGameStructure record(doc.document_element(), 7);
    record.setActive(true);
    auto copy = VelmoraGameStructure::restore(record.object());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->id(), "g");
    EXPECT_EQ(copy->image(), "http://icons.test/g.png");
    EXPECT_EQ(copy->version(), "2.0");
    EXPECT_EQ(copy->index(), 7u);
    EXPECT_TRUE(copy->active());
    // Stored data may be damaged, so restore has to return nothing, and not throw, for null, a
    // plain string, a number in place of the XML and XML with mismatched tags.
    for (const nlohmann::json& bad : {nlohmann::json(), nlohmann::json("x"), nlohmann::json{{"xml", 3}},
                                      nlohmann::json{{"xml", "<a><b></a>"}}})
        EXPECT_FALSE(VelmoraGameStructure::restore(bad)) << bad.dump();
}

}  // namespace
