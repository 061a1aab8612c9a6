/*
 * Runs the game engine on a real store file and the shipped packs and checks progress, scores,
 * medals, the next screen and number formats. `start()` discards the engine and builds a new one
 * on the same data folder, so a second call within a test acts as a restart and its result
 * replaces the earlier reference. Calls to the game services end up as texts in
 * `RecordingServices`, and screen requests are collected once `recordRequests()` has run. The
 * platform profile given to `start()` decides between 25 and 15 levels per pack and which game
 * service is called.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "game/forms/GameCompleteForm.h"
#include "game/games/GameEngine.h"
#include "game/games/GameServices.h"
#include "platform/runtime/LocalStore.h"
#include "tavril/FrameworkFixture.h"
#include "tavril/forms/VelmoraGameFrameworkFormManager.h"
#include "tavril/gate/VelmoraGameFrameworkGatesManager.h"

namespace {

// Every call the engine makes to the game services, as one text each.
class RecordingServices : public GameServices {
  public:
    // The text ends in "quiet" when the score is sent without a login, so the expected lists check
    // that flag too. All calls share one list, which makes their order part of the comparison.
    void gameCenterSubmitScore(const std::string& board, std::uint32_t score, bool withoutLogin) override {
        calls.push_back("gc score " + board + " " + std::to_string(score) + (withoutLogin ? " quiet" : ""));
    }
    void gameCenterTakeAchievement(const std::string& id, double percent) override {
        calls.push_back("gc medal " + id + " " + std::to_string(static_cast<int>(percent)));
    }
    void gameCenterShowLeaderBoard(const std::string& board) override {
        calls.push_back("gc board " + board);
    }
    void gameCenterShowAchievements() override { calls.push_back("gc medals"); }
    void googleSubmitScore(const std::string& board, std::uint32_t score) override {
        calls.push_back("google score " + board + " " + std::to_string(score));
    }
    void googleTakeAchievement(const std::string& id) override { calls.push_back("google medal " + id); }
    void rate(bool hard) override { calls.push_back(hard ? "rate hard" : "rate"); }
    bool sendFacebookMessage(const std::string& message, const std::string& url) override {
        calls.push_back("facebook " + message + " " + url);
        return false;
    }
    bool sendTwitterMessage(const std::string& message, const std::string& url) override {
        calls.push_back("twitter " + message + " " + url);
        return false;
    }
    std::vector<std::string> calls;
};

struct Request {
    std::string name;
    // Kept optional to tell a request without parameters, as for "lost", from one that carries
    // some, as for "complete".
    OptionalFormParams params;
};

class Engine : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        GameEngine::resetForTests();
        VelmoraGameFrameworkFormManager::resetForTests();
        VelmoraGameFrameworkGatesManager::resetForTests();
        descriptor_ = std::make_shared<pugi::xml_document>();
        // The id is also the name of the store, and `storeFile()` builds its path from the same
        // text. The two have to change together.
        descriptor_->load_string(
            "<application><id>com.tolvani.trufflebash</id><versionNumber>1.0.4</versionNumber></"
            "application>");
        auto packs = std::make_shared<pugi::xml_document>();
        // These are the packs the game ships with, so the level counts, help settings and
        // backgrounds expected below change with that asset.
        ASSERT_TRUE(packs->load_file(TB_SOURCE_DIR "/assets/data/packs.xml"));
        packs_ = packs;
    }
    void TearDown() override {
        GameEngine::resetForTests();
        VelmoraGameFrameworkFormManager::resetForTests();
        VelmoraGameFrameworkGatesManager::resetForTests();
        // The hook is set through a static call and would outlast the fixture. Left in place, a
        // failing hook would break the writes of later tests.
        platform::LocalStore::setWriteHook({});
        FrameworkFixture::TearDown();
    }

    // A fresh engine (as after a restart of the program) on this test's data folder, on that platform.
    GameEngine& start(const platform::PlatformProfile& profile = desktop()) {
        // The store file is not touched here, which is what lets progress survive the call. A test
        // that needs an empty store removes the file first.
        GameEngine::resetForTests();
        resetFramework();
        install(profile);
        VelmoraTraceModule::instance().enableCategory(VelmoraTraceModule::SYSTEM);
        VelmoraGameFrameworkAddons::instance().setDescriptor(descriptor_);
        VelmoraGameFramework::instance().setStage(&stage_);
        stage_.setFrameRate(60);
        auto& engine = GameEngine::instance();
        // A new recorder for each engine, so `calls` holds nothing from an earlier start.
        services_ = std::make_shared<RecordingServices>();
        engine.setServices(services_);
        // Comes last, with the profile, descriptor, stage and services already in place.
        engine.ini(packs_);
        return engine;
    }

    // Screen requests reach a form manager whose every entry opens at once and is recorded.
    void recordRequests() {
        // Only "complete" and "lost" are listed, so a request for another name is not recorded.
        auto forms = std::make_shared<pugi::xml_document>();
        forms->load_string(
            "<forms><form><name>complete</name><class>Rec</class></form>"
            "<form><name>lost</name><class>Rec</class></form></forms>");
        auto& manager = VelmoraGameFrameworkFormManager::instance();
        manager.ini(std::make_shared<platform::display::Sprite>(), forms);
        // Records the request and returns no form, so the tests see what was asked for without
        // building a screen.
        manager.addFormClass("Rec", [this](auto, VelmoraGameFrameworkFormManager::Entry entry,
                                           const OptionalFormParams& params) {
            requests.push_back({entry->name(), params});
            return std::shared_ptr<VelmoraGameFrameworkAbstractForm>();
        });
    }

    static platform::PlatformProfile ios() {
        auto p = desktop();
        p.version = "IOS 1,0,0,0";
        p.osName = "iPhone OS 9.1";
        return p;
    }
    static platform::PlatformProfile android() {
        auto p = desktop();
        p.version = "AND 1,0,0,0";
        p.osName = "Linux 3.4";
        return p;
    }
    static platform::PlatformProfile web() {
        auto p = desktop();
        p.playerType = "PlugIn";
        p.version = "WIN 1,0,0,0";
        return p;
    }
    // Tests use this path to remove the store, or to write a damaged one, before `start()` opens
    // it.
    std::filesystem::path storeFile() const {
        return root_ / "data" / platform::LocalStore::fileNameFor("com.tolvani.trufflebash");
    }

    std::shared_ptr<pugi::xml_document> descriptor_;
    std::shared_ptr<const pugi::xml_document> packs_;
    std::shared_ptr<RecordingServices> services_;
    platform::NativeStage stage_;
    std::vector<Request> requests;
};

TEST_F(Engine, AFreshStoreHoldsOneEmptyListPerPackAndEverySumIsZero) {
    struct Case {
        const char* what;
        platform::PlatformProfile profile;
        std::uint32_t levels, packStars, allStars;
    };
    // Each level has up to 3 stars and there are 3 packs: 25 levels give 75 per pack and 225 in
    // all, 15 levels give 45 and 135.
    for (const Case& c :
         {Case{"phones and tablets", desktop(), 25, 75, 225}, Case{"web build", web(), 15, 45, 135}}) {
        SCOPED_TRACE(c.what);
        // Without this the second row would open the store that the first one left behind.
        std::filesystem::remove(storeFile());
        auto& engine = start(c.profile);
        const auto& data = engine.store()->data();
        EXPECT_EQ(data.at("so_times"), nlohmann::json::parse("[[],[],[]]"));
        EXPECT_EQ(data.at("so_stars"), nlohmann::json::parse("[[],[],[]]"));
        ASSERT_EQ(engine.packs().size(), 3u);
        EXPECT_EQ(engine.packs()[1].bg(), "AssetGameBg02");
        EXPECT_EQ(engine.levelCount(0), c.levels);
        EXPECT_EQ(engine.getPackTotalStarsAmount(2), c.packStars);
        EXPECT_EQ(engine.getAllPackTotalStarsAmount(), c.allStars);
        EXPECT_EQ(engine.getPackTotalStarsAmount(3), 0u) << "a pack that does not exist";
        EXPECT_FALSE(engine.isLevelComplete(0, 0));
        EXPECT_EQ(engine.getLevelStars(0, 0), 0);
        EXPECT_EQ(engine.getLevelTime(2, 14), 0u);
        EXPECT_EQ(engine.getAllPacksStarsAmount(), 0u);
        EXPECT_EQ(engine.getTotalScore(), 0u);
        EXPECT_EQ(engine.rating(), 0u);
    }
}

TEST_F(Engine, TheShippedPacksCarryTheirHelpSettings) {
    auto& engine = start();
    const auto& first = engine.packs()[0].levels();
    EXPECT_EQ(first[0].help_index(), 1);
    EXPECT_EQ(first[0].help_pause(), 200);
    EXPECT_EQ(first[3].help_index(), 2);
    EXPECT_EQ(first[3].help_pause(), 50);
    EXPECT_EQ(first[21].help_index(), 13);
    EXPECT_EQ(first[2].help_index(), 0) << "a level without help reads 0";
    EXPECT_EQ(first[2].help_show(), 0);
    EXPECT_EQ(engine.packs()[2].levels()[2].help_index(), 15);
    // Level ids count from 1 while indexes count from 0, so the last of 25 levels has index 24 and
    // id "25".
    EXPECT_EQ(engine.packs()[1].levels()[24].id(), "25");
    // With three packs, index 5 leads nowhere, and the current level is null along with the pack.
    // Below, the pack is valid again and only level 40 is out of range.
    engine.setCurrent_pack(5);
    EXPECT_EQ(engine.getCurrentPack(), nullptr) << "indexes that lead nowhere give nothing";
    EXPECT_EQ(engine.getCurrentLevel(), nullptr);
    engine.setCurrent_pack(0);
    engine.setCurrent_level(40);
    EXPECT_EQ(engine.getCurrentLevel(), nullptr);
    // `getLevel` looks in the current pack, here 0, and takes its own index; the current level of
    // 40 has no effect on it.
    EXPECT_EQ(engine.getLevel(3)->help_index(), 2);
    EXPECT_EQ(engine.getLevel(-1), nullptr);
}

TEST_F(Engine, BestStarsAndBestTimeAreKeptApartAndSurviveARestart) {
    struct Run {
        double stars;
        std::uint32_t ms;
        double bestStars;
        std::uint32_t bestMs;
    };
    // The runs build on one another, so their order matters. The expected values are the highest
    // stars and the lowest time so far: after 70000 ms with 2 stars the best is 2 stars and still
    // 50000 ms.
    const Run runs[] = {
        {0, 50000, 0, 50000},  // first win with no star: won, with its time
        {2, 70000, 2, 50000},  // slower with more stars: stars rise, the time stays
        {1, 30000, 2, 30000},  // faster with fewer stars: the time drops, the stars stay
        {2, 30000, 2, 30000},  // equal: nothing changes
    };
    auto* engine = &start();
    for (const Run& r : runs) {
        engine->setLevelStars(1, 4, r.stars);
        engine->setLevelTime(1, 4, r.ms);
        EXPECT_TRUE(engine->isLevelComplete(1, 4));
        EXPECT_EQ(engine->getLevelStars(1, 4), r.bestStars);
        EXPECT_EQ(engine->getLevelTime(1, 4), r.bestMs);
        // The old engine is gone after this call, so the pointer has to be taken again.
        engine = &start();
        EXPECT_EQ(engine->getLevelStars(1, 4), r.bestStars) << "after a restart";
        EXPECT_EQ(engine->getLevelTime(1, 4), r.bestMs) << "after a restart";
    }
    EXPECT_FALSE(engine->isLevelComplete(1, 3)) << "its neighbours are untouched";
    EXPECT_EQ(engine->getPackStarsAmount(1), 2u);
    EXPECT_EQ(engine->getAllPacksStarsAmount(), 2u);
    // Writing index 4 into an empty list fills it up to that place, which gives five entries, 0 to
    // 4.
    EXPECT_EQ(engine->store()->data().at("so_stars")[1].size(), 5u) << "a sparse list up to the level";
}

TEST_F(Engine, ScoresCountWonLevelsByTimeAndStars) {
    auto& engine = start();
    engine.setLevelTime(0, 0, 45000);
    engine.setLevelStars(0, 0, 2);
    // A won level scores what is left of 60000 ms plus 20000 for each star: 60000 - 45000 = 15000,
    // and 2 stars add 40000.
    EXPECT_EQ(engine.getModeScore(0), 55000u);
    engine.setLevelTime(0, 1, 75000);
    engine.setLevelStars(0, 1, 3);
    // 75000 ms is over the budget. The time part stops at 0 instead of going negative or wrapping
    // around, and 3 stars give 60000.
    EXPECT_EQ(engine.getModeScore(0), 55000u + 60000u) << "past the time budget only the stars count";
    engine.setLevelStars(0, 2, 3);
    EXPECT_EQ(engine.getModeScore(0), 115000u) << "stars without a time add nothing";
    engine.setLevelTime(2, 24, 1000);
    // 60000 - 1000 = 59000 without any stars. The total below is 115000 + 59000 = 174000.
    EXPECT_EQ(engine.getModeScore(2), 59000u);
    EXPECT_EQ(engine.getTotalScore(), 174000u);
    EXPECT_EQ(engine.getModeScore(7), 0u);
}

TEST_F(Engine, TheWebBuildCountsOnlyItsFifteenLevels) {
    // Progress made on a phone is in the store; the web build sees only the first 15 levels of it.
    auto* engine = &start();
    engine->setLevelTime(0, 3, 10000);
    engine->setLevelStars(0, 3, 3);
    // Index 20 exists among the 25 levels of this build but lies past the web build's last index,
    // 14.
    engine->setLevelTime(0, 20, 10000);
    engine->setLevelStars(0, 20, 3);
    EXPECT_EQ(engine->getPackStarsAmount(0), 6u);
    engine = &start(web());
    EXPECT_EQ(engine->getPackStarsAmount(0), 3u);
    // Only level 3 counts: 60000 - 10000 = 50000 for the time and 60000 for 3 stars.
    EXPECT_EQ(engine->getModeScore(0), 110000u);
    EXPECT_FALSE(engine->isLevelComplete(0, 20));
}

TEST_F(Engine, ADamagedStoreCannotInflateStarsOrScores) {
    std::filesystem::create_directories(storeFile().parent_path());
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // engine opens it.
    std::ofstream(storeFile())
        << R"({"so_times": [[45000, "45000", -3, 1e300, 0.5, null, 30000.7], {"a": 1}, 7],
                                     "so_stars": [[2, 1e9, 3, 3, 3, 3, 2.5], [], []],
                                     "so_rating": 1e20})";
    auto& engine = start();
    EXPECT_EQ(engine.getLevelStars(0, 0), 2);
    EXPECT_EQ(engine.getLevelStars(0, 1), 0) << "a count the game never writes gives no stars";
    EXPECT_EQ(engine.getLevelStars(0, 6), 2) << "a part of a star is cut";
    EXPECT_TRUE(engine.isLevelComplete(0, 0));
    // Levels 2 to 5 have 3 stars each and are still not won: a level counts as won by a usable
    // time, not by its stars.
    for (std::uint32_t level : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(level);
        EXPECT_FALSE(engine.isLevelComplete(0, level)) << "text, negative, huge, below 1 ms or missing";
    }
    EXPECT_EQ(engine.getLevelTime(0, 6), 30000u);
    // Level 0 gives 15000 for its time and 40000 for 2 stars. Level 6 gives 60000 - 30000 = 30000
    // and again 40000, its 2.5 stars being cut to 2. The levels between them have no usable time
    // and add nothing.
    EXPECT_EQ(engine.getModeScore(0), 15000u + 40000u + 30000u + 40000u);
    EXPECT_EQ(engine.getModeScore(1), 0u) << "lists of another kind are made lists";
    EXPECT_TRUE(engine.store()->data().at("so_times")[1].is_array());
    EXPECT_EQ(engine.rating(), 5u);
    // The stored count is 1e9. Were it taken as the best so far, no real result could replace it.
    engine.setLevelStars(0, 1, 1);
    EXPECT_EQ(engine.getLevelStars(0, 1), 1) << "a damaged entry is replaced by a real result";
}

TEST_F(Engine, StarCountsAreKeptWithinZeroToThree) {
    auto& engine = start();
    engine.setLevelStars(0, 0, 4);
    EXPECT_EQ(engine.getLevelStars(0, 0), 3);
    // JSON has no NaN, and the library would write it as null. It must therefore become a plain 0
    // before it is stored, which the number check below confirms.
    engine.setLevelStars(0, 1, std::nan(""));
    EXPECT_EQ(engine.getLevelStars(0, 1), 0);
    EXPECT_TRUE(engine.store()->data().at("so_stars")[0][1].is_number());
    // A pack's levels run from 0 to 24, so 25 is the first index past the end. The list keeps the
    // two entries written above.
    engine.setLevelStars(0, 25, 3);
    engine.setLevelTime(0, 25, 3000);
    EXPECT_EQ(engine.store()->data().at("so_stars")[0].size(), 2u)
        << "a level beyond the pack is not written";
    EXPECT_TRUE(logged("Error setLevelStars 0 25 3"));
}

TEST_F(Engine, AFailedWriteIsLoggedAndTheRunGoesOn) {
    auto& engine = start();
    // A hook that returns false makes the store's writes fail from here on, while the values in
    // memory still change.
    platform::LocalStore::setWriteHook([](const std::filesystem::path&) { return false; });
    engine.setLevelStars(0, 0, 2);
    engine.setLevelTime(0, 0, 12000);
    EXPECT_TRUE(logged("Error setLevelStars 0 0 2"));
    EXPECT_TRUE(logged("Error setLevelTime 0 0 12000"));
    EXPECT_EQ(engine.getLevelStars(0, 0), 2) << "the result stands for this run";
    recordRequests();
    // This win is better in both stars and time, so it tries to write as well. Those writes fail
    // too and must not keep the screen from opening.
    engine.completeLevel(true, 9000, 3);
    ASSERT_EQ(requests.size(), 1u) << "the win screen opens all the same";
    EXPECT_EQ(requests[0].name, "complete");
    // The hook goes before the restart, so the new engine works with normal writes and shows what
    // the file really holds.
    platform::LocalStore::setWriteHook({});
    auto& again = start();
    EXPECT_FALSE(again.isLevelComplete(0, 0)) << "the file kept what it had";
}

TEST_F(Engine, ALevelResultIsStoredAndOpensItsScreen) {
    auto& engine = start();
    recordRequests();
    engine.setCurrent_pack(1);
    engine.setCurrent_level(2);
    engine.completeLevel(true, 45000.6, 2);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, "complete");
    ASSERT_TRUE(requests[0].params);
    EXPECT_EQ(*requests[0].params, FormParams{2});
    // The fraction is cut, not rounded: 45000.6 is stored as 45000.
    EXPECT_EQ(engine.getLevelTime(1, 2), 45000u);
    EXPECT_EQ(engine.getLevelStars(1, 2), 2);

    requests.clear();
    // "other" is not among the listed forms, so it adds nothing to `requests` and the count below
    // stays at 1.
    VelmoraGameFrameworkFormManager::instance().go("other");  // another request between the two
    engine.completeLevel(false, 1000, 3);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, "lost");
    EXPECT_FALSE(requests[0].params);
    EXPECT_EQ(engine.getLevelTime(1, 2), 45000u) << "a loss stores nothing";
    EXPECT_EQ(engine.getLevelStars(1, 2), 2);
}

TEST_F(Engine, ALevelTimeThatIsNoTimeNeverReachesTheStore) {
    struct Case {
        double time;
        std::uint32_t stored;
    };
    // Times below 1 ms are raised to 1, because a stored 0 would read as a level not won. 1e12 is
    // held at the largest 32-bit value, 4294967295. NaN and infinity leave no time at all.
    const Case cases[] = {{-250, 1},         {0, 1},
                          {0.4, 1},          {1e12, 4294967295u},
                          {std::nan(""), 0}, {std::numeric_limits<double>::infinity(), 0}};
    std::uint32_t level = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        auto& engine = start();
        engine.setCurrent_level(level);
        engine.completeLevel(true, c.time, 1);
        EXPECT_EQ(engine.getLevelTime(0, level), c.stored);
        EXPECT_EQ(engine.getLevelStars(0, level), 1) << "the stars of the win are kept";
        // The store is kept between rows, and a best time only goes down. On the same level the 1
        // from the first row would hide the later results, so each row takes a fresh level.
        ++level;
    }
}

TEST_F(Engine, ScoresAndMedalsGoToTheGameServiceOfTheDevice) {
    struct Case {
        const char* what;
        platform::PlatformProfile profile;
        std::vector<std::string> calls;
    };
    // The win in pack 1 gives 60000 - 45000 + 2 * 20000 = 55000. Level 0 of pack 0 adds 60000 -
    // 40000 = 20000 without stars, so the total sent is 75000. The pack's score goes out first,
    // then the total, then the medals in the order they are unlocked.
    const Case cases[] = {
        {"iOS",
         ios(),
         {"gc score grp.com.tolvani.trufflebash.score.02 55000 quiet",
          "gc score grp.com.tolvani.trufflebash.score.all 75000 quiet",
          "gc medal grp.com.tolvani.trufflebash.medals.08 100",
          "gc medal grp.com.tolvani.trufflebash.medals.02 100"}},
        {"Android",
         android(),
         {std::string("google score ") + GameEngine::AND_TOP_SCORE_MODE_2 + " 55000",
          std::string("google score ") + GameEngine::AND_TOP_SCORE_MODE_ALL + " 75000",
          std::string("google medal ") + GameEngine::medals()[7].androidId,
          std::string("google medal ") + GameEngine::medals()[1].androidId}},
        {"desktop", desktop(), {}},
        {"web", web(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(storeFile());
        auto& engine = start(c.profile);
        // Setting a time directly sends nothing; the score calls come from `completeLevel`.
        engine.setLevelTime(0, 0, 40000);
        engine.setCurrent_pack(1);
        engine.completeLevel(true, 45000, 2);
        engine.unlockMedal("Kings of the Pigs");
        engine.unlockMedal("Oops");
        // A name that is not among the medals makes no call, so the lists end with the medal for
        // "Oops".
        engine.unlockMedal("No Such Medal");
        EXPECT_EQ(services_->calls, c.calls);
    }
}

TEST_F(Engine, AWinEarnsTheMedalsWhoseConditionsHold) {
    using Medals = std::vector<std::string>;
    auto* engine = &start();
    // Gives each level of the pack a time and 3 stars, except the last, which gets `lastStars`.
    // The engine pointer is captured by reference, so the lambda follows it when it is reassigned.
    auto fill = [&](std::uint32_t pack, double lastStars = 3) {
        for (std::uint32_t level = 0; level < engine->levelCount(pack); ++level) {
            engine->setLevelTime(pack, level, 10000);
            engine->setLevelStars(pack, level, level + 1 == engine->levelCount(pack) ? lastStars : 3);
        }
    };
    auto medals = [&](std::uint32_t pack, std::uint32_t level, bool web = false) {
        return GameCompleteForm::medalsOfWin(*engine, pack, level, web);
    };
    EXPECT_EQ(medals(0, 0), Medals{"First Bird"});
    EXPECT_EQ(medals(0, 1), Medals{});
    EXPECT_EQ(medals(1, 12), Medals{"Half Way"});
    EXPECT_EQ(medals(1, 8), Medals{}) << "level 8 is half way only on the web";
    EXPECT_EQ(medals(1, 8, true), Medals{"Half Way"});
    fill(1, 2);  // one star short
    EXPECT_EQ(medals(1, 3), Medals{});
    // Stars can only rise, so this lifts the last level from 2 to 3 and fills the pack: the
    // missing star alone held the medal back.
    engine->setLevelStars(1, 24, 3);
    EXPECT_EQ(medals(1, 3), Medals{"Second Farm"});
    EXPECT_EQ(medals(1, 12), (Medals{"Second Farm", "Half Way"}));
    // Pack 1 is full by now, but a win in pack 0 is not given its medal. Farm medals go by the
    // pack that was won, while "Kings of the Pigs" below needs all three packs full.
    EXPECT_EQ(medals(0, 0), Medals{"First Bird"}) << "the first house is not full";
    fill(0);
    fill(2);
    EXPECT_EQ(medals(0, 0), (Medals{"First Bird", "First Farm", "Kings of the Pigs"}));
    EXPECT_EQ(medals(2, 5), (Medals{"Third Farm", "Kings of the Pigs"}));
    engine = &start(web());
    EXPECT_EQ(medals(2, 5, true), (Medals{"Third Farm", "Kings of the Pigs"}))
        << "the web counts its 15 levels";
}

TEST_F(Engine, ContinuingAfterAWinLeadsToTheNextLevelThenOn) {
    struct Case {
        platform::PlatformProfile profile;
        std::uint32_t pack, level;
        const char* form;
        int next;  // -1: none
    };
    // Index 24 is the last level, or 14 on the web. After it the route goes to the pack choice,
    // and after the last pack to "outro", both without a level. Level 14 on the web and level 24
    // elsewhere can still be reached from the level before.
    const Case cases[] = {
        {desktop(), 0, 0, "level", 1},         {desktop(), 0, 23, "level", 24},
        {desktop(), 0, 24, "select_type", -1}, {desktop(), 1, 24, "select_type", -1},
        {desktop(), 2, 24, "outro", -1},       {web(), 1, 14, "select_type", -1},
        {web(), 2, 14, "outro", -1},           {web(), 2, 13, "level", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pack) + "-" + std::to_string(c.level));
        auto& engine = start(c.profile);
        engine.setCurrent_pack(c.pack);
        engine.setCurrent_level(c.level);
        const auto route = engine.continueRoute();
        EXPECT_EQ(route.form, c.form);
        EXPECT_EQ(route.level ? static_cast<int>(*route.level) : -1, c.next);
        // `continueRoute()` only answers; moving to the next level is left to its caller.
        EXPECT_EQ(engine.current_level(), c.level) << "asking changes nothing";
    }
}

TEST_F(Engine, FramesScaleWithTheStageRateAndNumbersArePadded) {
    auto& engine = start();
    struct Frames {
        double rate;
        std::uint32_t frames, scaled;
    };
    // Frame counts are given for 60 frames a second and scaled by rate / 60, then rounded: 5
    // frames at 24 give 2, and at 30 they give 2.5, which becomes 3. A rate of 0 gives 0.
    for (const Frames& f : {Frames{60, 30, 30}, Frames{30, 30, 15}, Frames{0, 30, 0}, Frames{24, 5, 2},
                            Frames{30, 5, 3}, Frames{30, 150, 75}}) {
        stage_.setFrameRate(f.rate);
        EXPECT_EQ(engine.getNewFrames(f.frames), f.scaled) << f.rate << " fps, " << f.frames;
    }
    EXPECT_EQ(GameEngine::getNumberFormat(1), "01");
    EXPECT_EQ(GameEngine::getNumberFormat(25), "25");
    // The number is rounded before it is padded, so 9.5 becomes 10. Padding only fills up: 123
    // keeps its three digits at the default width of two.
    EXPECT_EQ(GameEngine::getNumberFormat(9.5), "10");
    EXPECT_EQ(GameEngine::getNumberFormat(123), "123");
    EXPECT_EQ(GameEngine::getNumberFormat(7, 3), "007");
    EXPECT_EQ(GameEngine::getTimeFormat(0), "");
    // Tenths are cut, not rounded: 45.678 seconds show as 45.6. A time of 0, which stands for no
    // result, gives an empty text above.
    EXPECT_EQ(GameEngine::getTimeFormat(45678), "0:45.6");
    EXPECT_EQ(GameEngine::getTimeFormat(125000), "2:05.0");
}

TEST_F(Engine, TheRatingIsStoredUpToFive) {
    auto* engine = &start();
    engine->setRating(7);
    EXPECT_EQ(engine->rating(), 5u);
    // Unlike stars, the rating is no best value: the later 3 replaces the 5 that the 7 was limited
    // to.
    engine->setRating(3);
    engine = &start();
    EXPECT_EQ(engine->rating(), 3u) << "after a restart";
}

}  // namespace
