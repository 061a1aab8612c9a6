/*
 * Runs the screen transition gates on a display stage without a window and checks on which frame
 * each one reports closed and finished. SetUp installs the environment, wires the stage, layer and
 * gates manager together, and steps frames until the form and media depositaries are ready. Tests
 * then start a gate by name and listen to the framework's gate events. Time advances only through
 * frame(), so results are counted in frames and do not depend on the machine's speed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/GameDisplayLayer.h"
#include "game/depositary/GameFormDepositary.h"
#include "game/depositary/GameMediaDepositary.h"
#include "game/gates/GameGate.h"
#include "game/gates/GameGateBlinds.h"
#include "game/gates/GameGatePanels.h"
#include "game/gates/GameGateVertical2Part.h"
#include "platform/base/MainQueue.h"
#include "platform/display/Stage.h"
#include "platform/runtime/NativeStage.h"
#include "platform/runtime/PlatformProfile.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/forms/FormEnvironment.h"
#include "tavril/gate/VelmoraGameFrameworkGatesManager.h"

namespace {

namespace fs = std::filesystem;
namespace display = platform::display;

// The three gates on a real display stage with the shipped gate panels and sounds, stepped frame by frame
// by hand: frame 1 is the first display frame after the gate started.
class Gates : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's data
        // folder.
        data_ = fs::temp_directory_path() / ("tb-gates-" + std::to_string(::getpid()));
        fs::create_directories(data_);
        VelmoraEnvironment env;
        env.profile = platform::desktopProfile(768, 1364, "en");
        env.dataDir = data_;
        env.packageDir = TB_BINARY_DIR;
        // Installed before the framework's instance is first asked for in this fixture.
        VelmoraEnvironment::install(env);

        auto& framework = VelmoraGameFramework::instance();
        framework.setStage(&runtimeStage_);
        framework.setResolution(ViewRectangle{0, 0, 768, 1364});
        stage_ = std::make_shared<display::Stage>(768, 1364);
        // The renderer handle is empty: the tests read panel positions, not pixels.
        layer_ = std::make_shared<app::GameDisplayLayer>(stage_, std::weak_ptr<display::Renderer>{});
        VelmoraGameFrameworkAddons::instance().setNativeFrames(&nativeFrames_);
        VelmoraGameFrameworkAddons::instance().setTavril(layer_, &layer_->contextCreated(),
                                                         &layer_->contextError());
        FormEnvironment::setStage(stage_);
        // Gates are added to this sprite, so its child count tells whether one is on the stage.
        gateLayer_ = std::make_shared<display::Sprite>();
        stage_->addChild(gateLayer_);
        auto& gates = VelmoraGameFrameworkGatesManager::instance();
        gates.setGateContainer(gateLayer_);
        // The tests start these gates as "gate", "gate2" and "gate_vertical_2_parts", not by the
        // strings given here.
        gates.add<GameGate>("GameGate");
        gates.add<GameGateBlinds>("GameGateBlinds");
        gates.add<GameGateVertical2Part>("GameGateVertical2Part");

        auto& manager = VelmoraGameFrameworkDepositaryManager::instance();
        bool ready = false;
        // Attached before the depositaries are added, so a ready event sent during add() is not
        // missed.
        auto listener = manager.addEventListener(VelmoraGameFrameworkDepositaryManager::DEPOSITARY_READY,
                                                 [&](const VelmoraGameFrameworkEvent&) { ready = true; });
        manager.add(VelmoraDepositaryType::of<GameFormDepositary>("GameFormDepositary"));
        manager.add(VelmoraDepositaryType::of<GameMediaDepositary>("GameMediaDepositary"));
        // At most 600 frames. Each may wait up to 50 ms for a decoding result, so a load that
        // never completes fails after roughly 30 seconds instead of hanging.
        for (int i = 0; i < 600 && !ready; ++i) frame();
        ASSERT_TRUE(ready) << "the form and media depositaries load from " << TB_BINARY_DIR;
    }
    void TearDown() override {
        std::error_code ec;
        // The error code overload reports a failed removal without throwing out of the teardown.
        fs::remove_all(data_, ec);
    }

    // One hand-made frame: finished background work is delivered first, then the loader, then the
    // native frame signal, and the display layer last, so the display step sees what the earlier
    // ones changed.
    void frame() {
        auto& queue = platform::MainQueue::main();
        // Waits only when nothing is ready but results are still owed; otherwise the frame runs at
        // once.
        if (queue.pending() == 0 && queue.expected() > 0)
            queue.waitForTask(50);  // pages decoding on the loader's workers
        queue.drain();
        VelmoraGameFrameworkAddons::instance().loader().pump();
        nativeFrames_.emit(platform::FrameInfo{});
        // The step is in seconds and follows the rate under test: about 0.0167 at 60 fps and
        // 0.0333 at 30.
        layer_->displayFrame(1.0 / runtimeStage_.frameRate());
    }

    // Whether the gate's panels together hide every point of a grid over the design space.
    bool panelsCover() const {
        auto gate = VelmoraGameFrameworkGatesManager::instance().currentGate();
        if (!gate)
            return false;
        // Samples x at 1, 21, up to 761 and y at 1, 21, up to 1361, which makes 39 by 69 points.
        for (float y = 1; y < 1364; y += 20) {
            for (float x = 1; x < 768; x += 20) {
                bool hidden = false;
                // One panel over the point is enough, so halves that meet count as a full cover
                // together.
                for (const auto& panel : gate->children())
                    hidden = hidden || panel->getBounds(nullptr).contains(x, y);
                if (!hidden)
                    return false;
            }
        }
        return true;
    }

    fs::path data_;
    platform::NativeStage runtimeStage_;
    platform::Signal<const platform::FrameInfo&> nativeFrames_;
    std::shared_ptr<display::Stage> stage_;
    std::shared_ptr<app::GameDisplayLayer> layer_;
    std::shared_ptr<display::Sprite> gateLayer_;
};

TEST_F(Gates, EachGateCoversTheScreenAndFinishesOnItsFrames) {
    struct Case {
        const char* name;
        double fps;
        // Frame number of GATE_CLOSE, counted from 1 for the first frame after start().
        int covered;
        int finished;
        bool coversAll;  // the blinds' shipped panels are the barn-door halves: they close the width only
    };
    // A gate lasts the same time at either rate, so the 30 fps counts are about half of those at
    // 60: 53 becomes 27 and 83 becomes 42. The 56 of "gate" becomes 29, one frame above the exact
    // half.
    const Case cases[] = {
        {"gate_vertical_2_parts", 60, 53, 83, true},
        {"gate_vertical_2_parts", 30, 27, 42, true},
        {"gate", 60, 31, 56, true},
        {"gate", 30, 16, 29, true},
        {"gate2", 60, 43, 73, false},
        {"gate2", 30, 22, 37, false},
    };
    auto& framework = VelmoraGameFramework::instance();
    auto& gates = VelmoraGameFrameworkGatesManager::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(static_cast<int>(c.fps)) + " fps");
        runtimeStage_.setFrameRate(c.fps);
        int now = 0;
        // Empty means the event has not come, which the comparisons below report as a mismatch.
        std::optional<int> closedAt, finishedAt;
        bool covered = false;
        // Starts outside the expected position, so the edge checks fail if the close event never
        // measured them.
        double blindsLeftEdge = -1, blindsRightEdge = -1;
        // Measures inside the event, because the panels move on in the frames that follow. The
        // counter and results are captured by reference and belong to this round of the loop.
        auto onClose = framework.addEventListener(
            VelmoraGameFrameworkEvent::GATE_CLOSE, [&](const VelmoraGameFrameworkEvent&) {
                closedAt = now;
                covered = panelsCover();
                auto gate = gates.currentGate();
                // Guards the two getChildAt calls; the edges are compared only for the blinds.
                if (gate && gate->numChildren() == 2) {
                    blindsLeftEdge = gate->getChildAt(0)->bounds().right();
                    blindsRightEdge = gate->getChildAt(1)->bounds().left();
                }
            });
        auto onFinish =
            framework.addEventListener(VelmoraGameFrameworkEvent::GATE_FINISH,
                                       [&](const VelmoraGameFrameworkEvent&) { finishedAt = now; });
        gates.start(c.name);
        ASSERT_TRUE(gates.active());
        ASSERT_EQ(gateLayer_->numChildren(), 1) << "the game's gate runs, not the default one";
        // Stops at the finish event, or after 400 frames if it never comes. The counter goes up
        // before the frame runs, so events raised in the first frame record 1.
        while (!finishedAt && now < 400) {
            ++now;
            frame();
        }
        EXPECT_EQ(closedAt, c.covered);
        EXPECT_EQ(finishedAt, c.finished);
        if (c.coversAll) {
            EXPECT_TRUE(covered) << "the panels hide the whole screen when the gate reports covered";
        } else {
            // Both edges must land on 768, the stage's width, within half a unit.
            EXPECT_NEAR(blindsLeftEdge, 768, 0.5) << "the left panel closes up to W";
            EXPECT_NEAR(blindsRightEdge, 768, 0.5) << "the right panel meets it at W";
        }
        EXPECT_FALSE(gates.active());
        EXPECT_EQ(gateLayer_->numChildren(), 0) << "the finished gate left the transition layer";
    }
}

// A gate whose panel picture the form depositary lacks fails inside engine(); the gates manager then
// changes the screen at once with its default gate.
class GateWithoutPanel : public VelmoraGameFrameworkAbstractGate {
  public:
    static constexpr const char* NAME = "gate_without_panel";
    using VelmoraGameFrameworkAbstractGate::VelmoraGameFrameworkAbstractGate;

  protected:
    void engine() override { addChild(GameGatePanels::panel("AssetNoSuchPanel")); }
};

TEST_F(Gates, MissingPanelPictureFallsBackToTheDefaultGate) {
    auto& framework = VelmoraGameFramework::instance();
    auto& gates = VelmoraGameFrameworkGatesManager::instance();
    // Added without a name here and started through its NAME constant.
    gates.add<GateWithoutPanel>();
    std::vector<std::string> events;
    // Keeps the three connections together for the length of the test; declared after the vector
    // that the callbacks write to.
    std::vector<platform::Connection> listeners;
    for (const char* type : {VelmoraGameFrameworkEvent::GATE_START, VelmoraGameFrameworkEvent::GATE_CLOSE,
                             VelmoraGameFrameworkEvent::GATE_FINISH}) {
        listeners.push_back(framework.addEventListener(
            type, [&events](const VelmoraGameFrameworkEvent& e) { events.push_back(e.type()); }));
    }
    // No frame() follows, so all three events must arrive, in order, before start() returns.
    gates.start(GateWithoutPanel::NAME);
    EXPECT_EQ(events, (std::vector<std::string>{"game_gate_start", "game_gate_close", "game_gate_finish"}));
    EXPECT_FALSE(gates.active());
    EXPECT_EQ(gateLayer_->numChildren(), 0);
}

}  // namespace
