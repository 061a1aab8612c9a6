#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>

#include "DepositaryFixture.h"
#include "platform/display/Texture.h"

namespace {

using Atlas = VelmoraGameFrameworkAbstractAtlasDepositary;
using Media = VelmoraGameFrameworkAbstractMediaDepositary;

// Registration passes a type and a label but no arguments, so paths and name are fixed in the
// default constructor. The name given here, "dep_form", is the one lookups use; the label
// "FormPages" appears in the log.
struct FormPages : Atlas {
    FormPages() : Atlas("dep_form", {"dep/xml/form_1.xml"}, {"dep/png/form_1.png"}, {}, "data/form.json") {}
};
// Has two pages so that one can fail while the other still loads.
struct GamePages : Atlas {
    GamePages()
        : Atlas("dep_game", {"dep/xml/game_1.xml", "dep/xml/game_2.xml"},
                {"dep/png/game_1.png", "dep/png/game_2.png"}, {}, "data/levels.json") {}
};
struct Sounds : Media {
    Sounds() : Media("dep_media") {}  // no library: complete at once
};
// Has no depositary base and raises no events, so the manager has nothing to wait for once it is
// constructed. The counter is static and outlives a test, which is why SetUp sets it back to zero.
struct Fonts {
    Fonts() { ++made; }
    static inline int made = 0;
};

class DepositaryManager : public DepositaryFixture {
  public:
    // The base must run first: it prepares the package root and resets the manager. The files are
    // written before the manager starts loading.
    void SetUp() override {
        DepositaryFixture::SetUp();
        Fonts::made = 0;
        // AssetShared0001 is in both the form and the game pages, and the toggle's frames are
        // listed in reverse. The tests on search order and frame order depend on this.
        page("form_1", {"AssetToggleSwitch0002", "AssetToggleSwitch0001", "AssetShared0001"});
        page("game_1", {"AssetShared0001", "AssetLevelElementBomb0001"}, "blue16x8.png");
        page("game_2", {"AssetLevelElementBonus0001"}, "blue16x8.png");
        // AssetBoth is in both tables with a different "cl" value, which tells which table
        // answered.
        write("data/form.json",
              R"({"AssetFormIntro":{"cl":"AssetFormIntro"},"AssetBoth":{"cl":"fromForm"}})");
        write("data/levels.json", R"({"AssetHouse_1_Level_1":{"cl":"level"},"AssetBoth":{"cl":"fromGame"}})");
    }

    // Events of the manager in order: "p:<progress>" and "ready".
    platform::Connection progress_, ready_;
    std::vector<std::string> events;
    void record() {
        progress_ =
            manager().addEventListener(VelmoraGameFrameworkDepositaryManager::DEPOSITARY_PROGRESS,
                                       [this](const VelmoraGameFrameworkEvent& e) {
                                           // The payload is fetched as a double; a missing value
                                           // or another type is recorded as "?", which fails the
                                           // comparison instead of dereferencing null.
                                           const double* p = e.get<double>("progress");
                                           events.push_back("p:" + (p ? VelmoraTraceModule::text(*p) : "?"));
                                       });
        ready_ = manager().addEventListener(
            VelmoraGameFrameworkDepositaryManager::DEPOSITARY_READY,
            [this](const VelmoraGameFrameworkEvent&) { events.push_back("ready"); });
    }
    // Call it once per test: it attaches the listeners, then registers in the order the lookup
    // tests rely on, with the form pages before the game pages.
    void loadAll() {
        record();
        manager().add(VelmoraDepositaryType::of<FormPages>("FormPages"));
        manager().add(VelmoraDepositaryType::of<Sounds>("Sounds"));
        manager().add(VelmoraDepositaryType::of<Fonts>("Fonts"));
        manager().add(VelmoraDepositaryType::of<GamePages>("GamePages"));
        ASSERT_TRUE(runUntil([&] { return !events.empty() && events.back() == "ready"; }));
    }
};

TEST_F(DepositaryManager, FourDepositariesOneOfNoKindReportQuartersAndOneReadyAlsoWithAFailingPage) {
    // SetUp has already written this picture, so it is removed before anything is registered.
    std::filesystem::remove(root_ / "package/dep/png/game_2.png");  // the game's second page fails
    record();
    manager().add(VelmoraDepositaryType::of<FormPages>("FormPages"));
    manager().add(VelmoraDepositaryType::of<Sounds>("Sounds"));
    manager().add(VelmoraDepositaryType::of<Fonts>("Fonts"));
    manager().add(VelmoraDepositaryType::of<GamePages>("GamePages"));
    EXPECT_EQ(manager().amount(), 4u);
    EXPECT_TRUE(manager().busy());
    // Neither loads nor a native frame may start the run; that is left to the display frame below.
    drainLoads();
    nativeFrame();
    EXPECT_TRUE(events.empty()) << "loading starts on the next display frame";
    displayFrame();
    EXPECT_EQ(events, std::vector<std::string>{"p:0"});
    ASSERT_TRUE(runUntil([&] { return !events.empty() && events.back() == "ready"; }));
    // Gives late or repeated events a chance to show up before the full list is compared.
    for (int i = 0; i < 5; ++i) {
        drainLoads();
        displayFrame();
        nativeFrame();
    }
    // Each of the four classes counts for one quarter whatever its kind. The failing page does not
    // hold back the step from 0.75 to 1.
    EXPECT_EQ(events, (std::vector<std::string>{"p:0", "p:0.25", "p:0.5", "p:0.75", "p:1", "ready"}));
    EXPECT_FALSE(manager().busy());
    // Registered classes are still counted after the run has ended.
    EXPECT_EQ(manager().amount(), 4u);
    EXPECT_EQ(Fonts::made, 1);
    EXPECT_TRUE(logged("ADD FormPages"));
    EXPECT_TRUE(logged("Pregress Depositary: GamePages 0"));
    EXPECT_TRUE(loggedContaining("Error Page picture is not loaded dep/png/game_2.png"));
    EXPECT_EQ(manager().atlasDepositaries().size(), 2u);
    // Two pages were requested and one picture is missing, so one atlas remains.
    EXPECT_EQ(manager().getAtlasses("dep_game").size(), 1u);
    EXPECT_TRUE(manager().getAtlasses("dep_none").empty());

    // A class added after the run starts a new one, ending in a second ready.
    events.clear();
    // The same class may be added again and is constructed a second time. Progress covers the new
    // run alone, going from 0 to 1 and not from four fifths, and a class with nothing to load
    // finishes within one display frame.
    manager().add(VelmoraDepositaryType::of<Fonts>("Fonts"));
    displayFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"p:0", "p:1", "ready"}));
    EXPECT_EQ(Fonts::made, 2);
}

TEST_F(DepositaryManager, LookupsAskTheNamedDepositaryThenEveryOneInRegistrationOrder) {
    loadAll();
    auto form = manager().atlasDepositary("dep_form");
    auto game = manager().atlasDepositary("dep_game");
    // The table below copies these pointers and the loop dereferences them, so a missing
    // depositary must stop the test here.
    ASSERT_TRUE(form && game);
    struct Case {
        std::optional<std::string> depositary;
        const char* prefix;
        std::shared_ptr<Atlas> from;
        std::size_t count;
    };
    const Case cases[] = {
        {"dep_game", "AssetToggleSwitch", form, 2},  // only the form pages hold it
        {std::nullopt, "AssetShared", form, 1},      // the first registered
        {"dep_game", "AssetShared", game, 1},        // the named one first
        {"dep_unknown", "AssetShared", form, 1},     // an unknown name counts as not found
        {std::nullopt, "AssetLevelElementBonus", game, 1},
    };
    for (const Case& c : cases) {
        // Comparing with the result of the expected depositary checks the texture objects
        // themselves; the count guards against two empty lists being equal.
        auto textures = manager().getTextures(c.depositary, c.prefix);
        EXPECT_EQ(textures, c.from->getTextures(c.prefix)) << c.prefix;
        EXPECT_EQ(textures.size(), c.count) << c.prefix;
    }
    // Frames in name order: up then down for a two-picture class.
    auto toggle = manager().getTextures("dep_form", "AssetToggleSwitch");
    ASSERT_EQ(toggle.size(), 2u);
    EXPECT_EQ(toggle[0], form->getTexture("AssetToggleSwitch0001"));
    EXPECT_EQ(toggle[1], form->getTexture("AssetToggleSwitch0002"));

    EXPECT_EQ(manager().getTexture("dep_game", "AssetToggleSwitch0001"), toggle[0]);
    // Drops the lines logged while loading, so that the log checks see just the lookups.
    lines.clear();
    EXPECT_TRUE(manager().getTextures({}, "AssetMissing").empty());
    EXPECT_TRUE(
        logged("Warning: VelmoraGameFrameworkDepositaryManager.getTextures('AssetMissing') Textures is not "
               "exist, traing restore from embed objects...."));
    // "Ok!" belongs to a successful restore; here the fallback was tried and also found nothing.
    EXPECT_FALSE(logged("Ok!"));
    // A qualified class name: not a prefix of any region, but the symbol's pictures are restored.
    lines.clear();
    // The full name matches no region in any depositary. The fallback then searches by
    // AssetToggleSwitch, the part after the last dot, and finds the form's two frames although the
    // game depositary was named.
    auto restored = manager().getTextures("dep_game", "com.quorvex.game.AssetToggleSwitch");
    EXPECT_EQ(restored, toggle);
    EXPECT_TRUE(logged(
        "Warning: VelmoraGameFrameworkDepositaryManager.getTextures('com.quorvex.game.AssetToggleSwitch') "
        "Textures is not exist, traing restore from embed objects...."));
    EXPECT_TRUE(logged("Ok!"));
    // Two lines are expected: one for the unknown depositary, and one after the search through the
    // others fails as well.
    EXPECT_EQ(manager().getTexture("dep_unknown", "AssetMissing"), nullptr);
    EXPECT_TRUE(logged("Error: depositary 'dep_unknown' is not exist"));
    EXPECT_TRUE(logged(
        "Warning: VelmoraGameFrameworkDepositaryManager.getTexture('AssetMissing') Texture is not exist"));
    EXPECT_EQ(manager().getMedia({}, "AssetNoSound"), nullptr);
    EXPECT_TRUE(
        logged("Warning: VelmoraGameFrameworkDepositaryManager.getMedia('AssetNoSound') Media is not exist"));
}

TEST_F(DepositaryManager, LayoutRecordsAreLookedUpByTheNameAfterTheLastDotInRegistrationOrder) {
    loadAll();
    struct Case {
        const char* name;
        const char* className;  // null: no record
    };
    // The trailing dot in the last name leaves nothing after it to look up, so no record is found.
    // AssetBoth comes from the form table because that depositary was registered first.
    for (const Case& c : {Case{"com.quorvex.game.AssetHouse_1_Level_1", "level"},
                          Case{"AssetFormIntro", "AssetFormIntro"}, Case{"a.b.AssetBoth", "fromForm"},
                          Case{"AssetHouse_1_Level_26", nullptr}, Case{"AssetHouse_1_Level_1.", nullptr}}) {
        auto record = manager().getVirtualDisplayObjectByName(c.name);
        if (!c.className) {
            EXPECT_EQ(record, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->className(), c.className) << c.name;
    }
}

TEST_F(DepositaryManager, TheFirstLoadMarkerTellsALaunchThatNeverFinishedItsFirstLoad) {
    // Reads the stored marker; -1 means that nothing has been stored yet.
    auto marker = [] {
        auto v = VelmoraGameFrameworkAddons::instance().getLocalStore(
            VelmoraGameFrameworkDepositaryManager::CRASH_KEY);
        return v ? v->get<int>() : -1;
    };
    // Simulates a new launch: the singletons are dropped and the store is opened again, while the
    // stored marker survives. The manager is not created here, so each caller decides when the
    // marker is examined.
    auto relaunch = [this] {
        resetAssets();
        VelmoraGameFrameworkAddons::resetForTests();
        VelmoraGameFrameworkAddons::instance().openStore();
    };
    EXPECT_EQ(marker(), -1);
    // Creating the manager is enough to write the marker; no depositary has to be registered.
    manager();
    EXPECT_EQ(marker(), 0) << "a fresh installation begins its first load";
    EXPECT_FALSE(manager().isCrashed());
    loadAll();
    // Reaching ready moves the marker from 0 to 2, and a later launch leaves 2 as it is.
    EXPECT_EQ(marker(), 2);
    relaunch();
    manager();
    EXPECT_EQ(marker(), 2);
    EXPECT_FALSE(manager().isCrashed());

    // A first load that never finished.
    VelmoraGameFrameworkAddons::instance().setLocalStore(VelmoraGameFrameworkDepositaryManager::CRASH_KEY, 0);
    // A launch that finds 0 knows that the previous one began its first load without finishing it,
    // and turns the marker into 1.
    relaunch();
    manager();
    EXPECT_EQ(marker(), 1);
    EXPECT_TRUE(manager().isCrashed());
    // A marker of 1 is kept on the next launch, so the crashed state does not clear itself.
    relaunch();
    EXPECT_TRUE(manager().isCrashed()) << "and it stays so";
}

}  // namespace
