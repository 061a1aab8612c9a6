/*
 * Covers the way from the entry class to the main class, the main class's fitting mode and words,
 * and the start-up of the add-ons. The entry tests swap the main class for a factory that only
 * counts, then emit runtime frames or call the portal's start step to see which road starts it and
 * how often. The add-ons tests play the outside world by hand: context signals, finished loads,
 * display pulses and stage activity. Their listeners collect event types in `events`, and the
 * ready count shows how many start-up steps are done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Preloader.h"
#include "TolvaniApi.h"
#include "Trufflebash.h"
#include "tavril/FrameworkFixture.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"

namespace {

// The portal a web page would provide, as a stand-in: it keeps the start step for the test to call.
struct PortalScript {
    // True by default, so that a flag read from the portal differs from the false that the tests
    // set beforehand.
    bool facebook = true;
    bool facebookThrows = false;
    std::string shortName;
    std::function<void()> onStart;
};
PortalScript portal;

class StandInPortal : public TolvaniApi {
  public:
    // The start step is stored before `facebook()` can throw, which is how a portal can hold a
    // start step although the entry gave up on it.
    void init(platform::NativeStage&, const std::string& shortName, std::function<void()> onStart) override {
        portal.shortName = shortName;
        portal.onStart = std::move(onStart);
    }
    bool facebook() const override {
        if (portal.facebookThrows)
            throw std::runtime_error("no flag");
        return portal.facebook;
    }
    void navigateGame() override {}
};

class Entry : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        portal = {};
        Preloader::tolvaniApi().reset();
        Preloader::facebookFlag() = false;
        // Counts and returns a null pointer, so no game is built. The lambda holds `this`, which
        // is why TearDown has to replace it.
        Preloader::mainClasses().add("Trufflebash", [this](platform::NativeStage&) {
            ++made;
            return std::shared_ptr<Trufflebash>();
        });
    }
    void TearDown() override {
        // The registry outlives the fixture. The counting factory would be left with a dangling
        // `this`, so the real factory goes back in before the fixture ends.
        Preloader::mainClasses().add("Trufflebash",
                                     [](platform::NativeStage& s) { return std::make_shared<Trufflebash>(s); });
        Preloader::portalClasses().add(TolvaniApi::CLASS_NAME, nullptr);
        FrameworkFixture::TearDown();
    }
    static platform::PlatformProfile web() {
        auto p = desktop();
        p.playerType = "PlugIn";
        return p;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtimeFrames.emit(platform::FrameInfo{});
    }

    int made = 0;
    platform::NativeStage stage;
    platform::Signal<const platform::FrameInfo&> runtimeFrames;
};

TEST_F(Entry, LoadRoadStartsTheMainClassAtTheFirstFrameTheProgramIsLoaded) {
    int loadedAfter = 3;
    // The answer counts down 2, 1, 0 and turns true at the third question. Two frames must leave
    // the main class unmade and the third must make it; a question asked already in the
    // constructor would bring the start one frame forward and fail the second check.
    Preloader entry(stage, runtimeFrames, [&] { return --loadedAfter <= 0; });
    EXPECT_EQ(made, 0) << "nothing starts before a runtime frame";
    frames(2);
    EXPECT_EQ(made, 0);
    frames(1);
    EXPECT_EQ(made, 1);
    frames(5);
    EXPECT_EQ(made, 1) << "the main class is made once";
}

TEST_F(Entry, WebRoadWaitsForThePortalAndFallsBackWithoutOne) {
    struct Case {
        const char* what;
        bool portalThere;
        bool facebookThrows;
        // Both expected counts are totals since the row began, not steps: 1 and 1 means that the
        // frames made the main class and the callback added nothing.
        int madeAfterFrames;  // by the load road
        int madeAfterCallback;
        bool flag;
    };
    const Case cases[] = {
        {"a working portal", true, false, 0, 1, true},
        {"no portal: the load road", false, false, 1, 1, false},
        {"a portal that fails after taking the start step: the load road too", true, true, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetFramework();
        install(web());
        made = 0;
        // Drops the start step of the row before. The row without a portal would otherwise call a
        // step that belongs to an entry object already destroyed.
        portal = {};
        portal.facebookThrows = c.facebookThrows;
        Preloader::facebookFlag() = false;
        Preloader::portalClasses().add(TolvaniApi::CLASS_NAME,
                                       c.portalThere ? platform::ClassRegistry<TolvaniApi>::Factory(
                                                           [] { return std::make_shared<StandInPortal>(); })
                                                     : nullptr);
        Preloader entry(stage, runtimeFrames);
        frames(3);
        EXPECT_EQ(made, c.madeAfterFrames);
        // Set in the failing row as well, because that portal kept the step before it threw.
        // Calling it there checks that a late start step makes no second main object after the
        // load road has made one.
        if (portal.onStart) {
            EXPECT_EQ(portal.shortName, "trufflebash");
            portal.onStart();
            portal.onStart();  // a portal that calls twice starts nothing more
        }
        EXPECT_EQ(made, c.madeAfterCallback);
        EXPECT_EQ(Preloader::facebookFlag(), c.flag);
        // A portal that failed still stays in the slot: the third row expects it to be there.
        EXPECT_EQ(Preloader::tolvaniApi() != nullptr, c.portalThere);
    }
}

TEST(MainClass, FittingModeFollowsTheScreensAspectInEitherOrientation) {
    struct Case {
        double w, h;
        const char* mode;
    };
    // The long side is measured against the short one. 1364 / 768 is about 1.776 and gives "all",
    // while 1363 / 768 is about 1.775 and gives "no_border", so the limit lies between these two.
    // A width of zero gives "all" instead of a failed division.
    const Case cases[] = {
        {1080, 1920, "all"},       {1920, 1080, "all"},      {768, 1364, "all"}, {1536, 2048, "no_border"},
        {2048, 1536, "no_border"}, {768, 1363, "no_border"}, {0, 0, "all"},      {0, 1080, "all"},
    };
    for (const Case& c : cases) EXPECT_EQ(Trufflebash::fittingMode(c.w, c.h), c.mode) << c.w << " x " << c.h;
}

TEST(MainClass, WordsComeInTheirOrderWithSixLanguages) {
    const auto words = Trufflebash::words();
    std::vector<std::string> ids;
    for (const auto& w : words) ids.push_back(w.id());
    EXPECT_EQ(ids, (std::vector<std::string>{"Credits", "Rate Game", "social", "social_mini", "push-01"}));
    for (const auto& w : words) {
        for (const char* code : {"RUS", "DEU", "UKR", "FRA", "ESP", "ENG"})
            EXPECT_TRUE(w.get(code)) << w.id() << code;
        for (const char* code : {"ITA", "POL", "PRT"}) EXPECT_FALSE(w.get(code)) << w.id() << code;
    }
    // Index 2 is "social" by the order checked above. Its English text has to keep the {score}
    // placeholder.
    EXPECT_EQ(words[2].ENG()->find("{score}") != std::string::npos, true);
}

// The add-ons' start-up on a display layer without a screen.
class AddonsStartUp : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        native = std::make_shared<platform::display::Sprite>();
        SetUpListeners();
    }
    // Kept apart from SetUp so that a test that resets the framework can attach the stage, the
    // frames and the listeners to the add-ons again.
    void SetUpListeners() {
        addons().setNativeStage(native);
        addons().setNativeFrames(&nativeFrames);
        for (const char* type :
             {VelmoraGameFrameworkAddonsEvents::READY, VelmoraGameFrameworkAddonsEvents::TAVRIL_ACTIVE,
              VelmoraGameFrameworkAddonsEvents::TAVRIL_DIACTIVATE,
              VelmoraGameFrameworkAddonsEvents::TAVRIL_CONTEXT3D_CREATE}) {
            listeners.push_back(addons().addEventListener(
                type, [this](const VelmoraGameFrameworkEvent& e) { events.push_back(e.type()); }));
        }
    }
    static VelmoraGameFrameworkAddons& addons() { return VelmoraGameFrameworkAddons::instance(); }
    // Leaves the start-up waiting for the context: the layer and its signals are handed over here,
    // but the test itself emits `context`. An empty source means that there is no preroll to load.
    void start(VelmoraGameFrameworkAddons::PictureSource preroll) {
        addons().setResolution(ViewRectangle{0, 0, 768, 1364});
        addons().ini(&stage, "full", std::move(preroll), {}, nullptr);
        addons().setTavril(layer, &context, &error);
    }
    int count(const std::string& type) const {
        return static_cast<int>(std::count(events.begin(), events.end(), type));
    }

    platform::NativeStage stage;
    std::shared_ptr<FakeDisplayLayer> layer = std::make_shared<FakeDisplayLayer>();
    platform::Signal<> context, error;
    platform::Signal<const platform::FrameInfo&> nativeFrames;
    std::shared_ptr<platform::display::Sprite> native;
    std::vector<std::string> events;
    std::vector<platform::Connection> listeners;
};

TEST_F(AddonsStartUp, PrerollThatFailsOrComesTooLateStillCountsAsADoneStep) {
    struct Case {
        const char* what;
        bool clearFirst;
    };
    // The two rows fail at different points. In the first the file does not exist, so the load
    // itself fails; in the second a real picture is there to load, but the preroll is removed
    // while its load is still waiting.
    for (const Case& c :
         {Case{"a missing picture", false}, Case{"a picture after the preroll was removed", true}}) {
        SCOPED_TRACE(c.what);
        resetFramework();
        install(desktop());
        events.clear();
        listeners.clear();
        SetUpListeners();
        if (c.clearFirst) {
            // The real title picture, copied into the test's package folder.
            std::filesystem::create_directories(root_ / "package" / "preroll");
            std::filesystem::copy_file(std::filesystem::path(TB_BINARY_DIR) / "preroll" / "preroll.png",
                                       root_ / "package" / "preroll" / "preroll.png");
        }
        start(std::string("preroll/preroll.png"));
        context.emit();
        // The preroll's load has not been drained yet, so its step is still open at this point.
        EXPECT_EQ(addons().readyCount(), 2u) << "the border (none) and the context";
        if (c.clearFirst)
            addons().clearPreroll();
        // Must follow `clearPreroll()`: the load is finished only now, so that its result arrives
        // after the preroll was removed.
        drainLoads();
        EXPECT_EQ(addons().readyCount(), 3u);
        EXPECT_EQ(addons().prerollPicture(), nullptr);
        EXPECT_EQ(native->numChildren(), 0) << "nothing covers the game";
        layer->pulse();
        EXPECT_EQ(count("addons_ready"), 1) << "one display frame later";
    }
}

TEST_F(AddonsStartUp, ActivationIsAnnouncedOncePerChangeAlsoAfterASecondContext) {
    start({});
    context.emit();
    context.emit();  // the context was lost and made again
    // The border, the preroll that is not there and each of the two contexts count one step, which
    // makes 4. The ready event still comes once, although the count has gone past the three steps
    // of a plain start.
    EXPECT_EQ(addons().readyCount(), 4u);
    layer->pulse();
    EXPECT_EQ(count("addons_ready"), 1);
    EXPECT_EQ(count("tavril_context3d_create"), 2);
    stage.setActive(false);
    EXPECT_EQ(count("tavril_diactive"), 1);
    EXPECT_FALSE(layer->isRunning());
    stage.setActive(true);
    EXPECT_EQ(count("tavril_active"), 1);
    EXPECT_TRUE(layer->isRunning());
}

}  // namespace

namespace {

TEST_F(AddonsStartUp, AReturnRendersOneFrameBeforeItIsAnnouncedAndASuspendIsLogged) {
    start({});
    context.emit();
    // Starts at -1 so that an announcement that did not come differs from one that came before any
    // frame was rendered.
    int renderedAtAnnouncement = -1;
    listeners.push_back(
        addons().addEventListener(VelmoraGameFrameworkAddonsEvents::TAVRIL_ACTIVE,
                                  [this, &renderedAtAnnouncement](const VelmoraGameFrameworkEvent&) {
                                      renderedAtAnnouncement = layer->framesRendered;
                                  }));
    stage.setActive(false);
    // Neither the context nor the deactivation renders, so the single frame counted below comes
    // from the return.
    EXPECT_EQ(layer->framesRendered, 0);
    stage.setActive(true);
    EXPECT_EQ(renderedAtAnnouncement, 1);
    EXPECT_EQ(layer->framesRendered, 1);

    // Cleared because the whole list of messages is compared next.
    lines.clear();
    stage.onSuspend.emit();
    EXPECT_EQ(messages(), std::vector<std::string>{"SUSPEND"});
}

TEST_F(Entry, TheAddonsAreMadeByTheEntryClassWithTheSystemLogOn) {
    resetFramework();
    // Switched off first, so that messages can appear only if making the entry switches the
    // category on again.
    VelmoraTraceModule::instance().disableCategory(VelmoraTraceModule::SYSTEM);
    lines.clear();
    Preloader entry(stage, runtimeFrames);
    const auto system = messages();
    ASSERT_FALSE(system.empty());
    // `rfind` with position 0 tests the beginning of the line, so whatever follows the version is
    // left open.
    EXPECT_EQ(system.front().rfind("-------------VelmoraGameFrameworkAddon v 1.0.2", 0), 0u)
        << system.front();
    EXPECT_NE(std::find(system.begin(), system.end(), "isAir true"), system.end());
}

}  // namespace
