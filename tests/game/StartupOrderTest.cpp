/*
 * Runs the headless start-up twice: once broken off while decoding is under way, once through to
 * the open intro. The first test watches the main queue's counters before and after the game is
 * destroyed. The second gathers announcements from two dispatchers, the framework and the add-ons,
 * in one list, so that an index in it gives the order across both. It then goes on with the same
 * running game to check the open form, the menu music and the frame rate around a trip to the
 * background.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "VelmoraGameFrameworkAddons.h"
#include "VelmoraGameFrameworkAddonsEvents.h"
#include "app/Application.h"
#include "app/Game.h"
#include "game/GameRunner.h"
#include "platform/base/MainQueue.h"
#include "support/TempDir.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/forms/FormStructure.h"
#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"
#include "tavril/forms/VelmoraGameFrameworkFormManager.h"
#include "tavril/media/VelmoraGameFrameworkMusic.h"
#include "tavril/media/VelmoraMediaChannel.h"

namespace {

namespace fs = std::filesystem;

// The whole start-up of the game, headless, from the shipped package data: frames are run one by one
// until the intro has opened.
// A quit during loading (the program's end while pages and sounds decode on worker threads): the game
// stops that work as it ends, while the queue the workers post into still exists.
TEST(StartUp, AGameEndingWhileThePagesDecodeLeavesNothingOwedAndNoWorkerPostingAfterIt) {
    // The queue comes from a static accessor, so within a shared process its counters could
    // include work left by other tests.
    inOwnProcess([] {
        TempDir data;
        // Taken outside the inner block, because the counters are read again after the game has
        // been destroyed.
        auto& queue = platform::MainQueue::main();
        {
            // The end of this block is the quit under test: destroying the runner there must
            // settle the outstanding work.
            GameRunner run(data.path());
            ASSERT_TRUE(run.started()) << run.errors();
            // Stops at the first frame after which a result is owed. Running on could let the
            // decoding finish, and the quit would then interrupt nothing.
            for (int i = 0; i < 100 && queue.expected() == 0; ++i) run.frames(1);
            // Without this the later check for zero could pass simply because no decoding had ever
            // begun.
            ASSERT_GT(queue.expected(), 0u) << "the start-up decodes on its workers";
        }
        EXPECT_EQ(queue.expected(), 0u) << "every decode was waited for or given up";
        const std::size_t pending = queue.pending();
        // Leaves a worker that is still running time to post; its post would raise the count above
        // the value noted just before. That value itself need not be zero, which is why the queue
        // is cleared at the end.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(queue.pending(), pending) << "no worker posts after the game is gone";
        queue.clear();
    });
}

// The listeners are added after start() has returned, so the list holds what is announced from
// then on, mostly while frames run.
TEST(StartUp, AnnouncementsArriveInTheirOrderAndEndWithTheIntroOpen) {
    TempDir data;
    app::AppOptions options;
    options.headless = true;
    options.dataDir = data.path();
    options.packageDir = TB_BINARY_DIR;
    std::ostringstream err;
    app::Application application(options, err);
    ASSERT_TRUE(application.start()) << err.str();
    app::Game game(application);
    game.start();

    std::vector<std::string> seen;
    bool prerollShown = false;
    bool barShown = false;
    bool prerollAskedToGoBeforeIni = false;
    auto& framework = VelmoraGameFramework::instance();
    auto& addons = VelmoraGameFrameworkAddons::instance();
    std::vector<platform::Connection> listeners;
    for (const char* type :
         {VelmoraGameFrameworkEvent::TAVRIL_CONTAINERS_READY,
          VelmoraGameFrameworkEvent::FRAMEWORK_DEPOSITARY_PROGRESS,
          VelmoraGameFrameworkEvent::FRAMEWORK_DEPOSITARY_READY,
          VelmoraGameFrameworkEvent::FRAMEWORK_FORM_MANAGER_READY, VelmoraGameFrameworkEvent::FRAMEWORK_INI,
          VelmoraGameFrameworkEvent::GATE_CLOSE, VelmoraGameFrameworkEvent::GATE_FINISH}) {
        listeners.push_back(framework.addEventListener(type, [&](const VelmoraGameFrameworkEvent& e) {
            seen.push_back(e.type());
            if (e.type() == VelmoraGameFrameworkEvent::FRAMEWORK_DEPOSITARY_PROGRESS) {
                // Both flags latch: one progress announcement that finds the picture or the
                // visible bar is enough, and a later one without it does not reset them.
                prerollShown = prerollShown || addons.prerollPicture() != nullptr;
                barShown = barShown || (addons.prerollBar() && addons.prerollBar()->visible());
            }
        }));
    }
    // A second listener on the same type, which samples the picture and leaves the list alone;
    // adding the type here too would make its count 2.
    listeners.push_back(framework.addEventListener(
        VelmoraGameFrameworkEvent::FRAMEWORK_INI, [&](const VelmoraGameFrameworkEvent&) {
            // The picture fades over zero frames: it is still there,
            // but no longer follows the loading.
            prerollAskedToGoBeforeIni = addons.prerollPicture() != nullptr;
        }));
    listeners.push_back(framework.addEventListener(
        VelmoraGameFrameworkEvent::FORM_OPEN, [&](const VelmoraGameFrameworkEvent& e) {
            // Either the property or the shared pointer inside it may be null, and both cases are
            // recorded as "open ?". For the intro the entry reads "open intro", which keeps form
            // openings apart from plain event types.
            const auto* entry = e.get<std::shared_ptr<const FormStructure>>("structure");
            seen.push_back("open " + (entry && *entry ? (*entry)->name() : std::string("?")));
        }));
    for (const char* type : {VelmoraGameFrameworkAddonsEvents::TAVRIL_CONTEXT3D_CREATE,
                             VelmoraGameFrameworkAddonsEvents::READY}) {
        listeners.push_back(addons.addEventListener(
            type, [&](const VelmoraGameFrameworkEvent& e) { seen.push_back(e.type()); }));
    }

    auto& loop = application.mainLoop();
    // The last link of the chain ends the loop, and the limit of 1200 frames ends it if that link
    // never comes.
    for (int i = 0; i < 1200 && std::find(seen.begin(), seen.end(), "game_gate_finish") == seen.end(); ++i)
        runFrameAfterOwedResults(loop);

    auto at = [&](const std::string& type) {
        // Gives the first occurrence, so a repeated type such as the progress one is placed by its
        // earliest announcement. An absent type gives the list's size: with 12 entries that is 12,
        // past each real index, which is why the intro's index is compared with the size below.
        return static_cast<int>(std::find(seen.begin(), seen.end(), type) - seen.begin());
    };
    auto count = [&](const std::string& type) { return std::count(seen.begin(), seen.end(), type); };
    ASSERT_LT(at("open intro"), static_cast<int>(seen.size())) << "the intro opened";

    // Steps 3 to 7 of the start-up, in order.
    const std::vector<std::string> chain = {"tavril_context3d_create",
                                            "framework_form_containers_ready",
                                            "framework_depositary_progress",
                                            "framework_depositary_ready",
                                            "framework_form_manager_ready",
                                            "framework_ini",
                                            "game_gate_close",
                                            "open intro",
                                            "game_gate_finish"};
    // Comparing neighbours is enough, as the order carries over from link to link.
    for (std::size_t i = 1; i < chain.size(); ++i)
        EXPECT_LT(at(chain[i - 1]), at(chain[i])) << chain[i - 1] << " before " << chain[i];
    EXPECT_EQ(count("framework_depositary_progress"), 5) << "0, 0.25, 0.5, 0.75 and 1 for four depositaries";
    // The add-ons' ready event is kept out of the chain because just its two bounds are checked;
    // where it falls among the steps between them is left open.
    EXPECT_LT(at("tavril_context3d_create"), at("addons_ready"));
    EXPECT_LT(at("addons_ready"), at("framework_ini"));
    EXPECT_EQ(count("framework_ini"), 1);
    EXPECT_EQ(count("addons_ready"), 1);
    EXPECT_EQ(count("open intro"), 1);

    EXPECT_TRUE(prerollShown) << "the preroll picture is up while the depositaries load";
    EXPECT_TRUE(barShown) << "with its loading bar";
    EXPECT_TRUE(prerollAskedToGoBeforeIni);
    EXPECT_EQ(addons.prerollPicture(), nullptr) << "and it is gone once the intro is open";
    EXPECT_EQ(application.stage().frameRate(), 60);

    auto& forms = VelmoraGameFrameworkFormManager::instance().forms();
    // front() needs a non-empty list, so the size is asserted before the form is read.
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms.front()->formStructure()->name(), "intro");
    EXPECT_FALSE(forms.front()->formSprites().empty()) << "the intro built its pictures";
    const auto tracks = framework.music().tracks();
    EXPECT_NE(std::find(tracks.begin(), tracks.end(), "AssetMenuMusic"), tracks.end())
        << "the menu music plays";
    // Its fade-in runs on the wall clock through the main loop: give it a moment of real time. On a loaded
    // machine the start-up itself can take long enough for the fade to have ended already; the music is then
    // at its full volume.
    const auto music = framework.music().channel("AssetMenuMusic");
    ASSERT_NE(music, nullptr);
    const double startVolume = music->volume();
    // The std::string makes this a comparison of text, not of pointers.
    if (framework.music().status("AssetMenuMusic") == std::string(VelmoraGameFrameworkMusic::FADEIN)) {
        // The sleep lets the wall clock advance and the frame lets the loop act on it; both are
        // needed for the volume to move. The wait ends at the first rise and gives up after 200
        // rounds, at least two seconds.
        for (int i = 0; i < 200 && music->volume() <= startVolume; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            loop.runFrame();
        }
        EXPECT_GT(music->volume(), startVolume) << "the menu music fades in while the game runs";
    } else {
        EXPECT_EQ(framework.music().status("AssetMenuMusic"),
                  std::string(VelmoraGameFrameworkMusic::PLAYING));
        EXPECT_GT(music->volume(), 0.0) << "the menu music has faded in";
    }

    // Going to the background twice in a row (without a return between) keeps the rate to come back to.
    addons.dispatchEventWith(VelmoraGameFrameworkAddonsEvents::TAVRIL_DIACTIVATE);
    // At this second call the rate is already 0. If it were stored as the rate to return to, the
    // activation below would bring back 0 instead of 60.
    addons.dispatchEventWith(VelmoraGameFrameworkAddonsEvents::TAVRIL_DIACTIVATE);
    EXPECT_EQ(application.stage().frameRate(), 0);
    addons.dispatchEventWith(VelmoraGameFrameworkAddonsEvents::TAVRIL_ACTIVE);
    EXPECT_EQ(application.stage().frameRate(), 60);
}

}  // namespace
