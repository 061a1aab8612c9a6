/*
 * Checks the life of a gate, the cover shown while screens change: it is started by name, covers
 * the screen, finishes and is removed from its layer. The gate classes below finish at once, after
 * some frames, or by throwing, and are registered with the manager that creates them. The fixture
 * collects gate events and log lines in one list, so a test can compare their order with a single
 * expected sequence. Because the manager builds the gates, the classes pass settings and counts
 * through static members.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/display/Quad.h"
#include "tavril/forms/FormsTestSupport.h"
#include "tavril/gate/VelmoraGameFrameworkAbstractGate.h"
#include "tavril/gate/VelmoraGameFrameworkGatesManager.h"

namespace {

using Gates = VelmoraGameFrameworkGatesManager;
using Gate = VelmoraGameFrameworkAbstractGate;
namespace display = platform::display;

// The base contract, at once.
class InstantGate : public Gate {
  public:
    // This is the name start() looks up. The class adds no engine() of its own, so it shows what
    // the base one does: start, close and finish in one go.
    static constexpr const char* NAME = "gate";
    using Gate::Gate;
};

// Another class under the same name.
class OtherInstantGate : public Gate {
  public:
    static constexpr const char* NAME = "gate";
    explicit OtherInstantGate(std::shared_ptr<display::Sprite> layer) : Gate(std::move(layer)) {}
    // The count is static because the manager creates the object and it is gone by the time the
    // test looks. It carries over between tests, so a test sets it to 0 first.
    static inline int runs = 0;

  protected:
    void engine() override {
        ++runs;
        Gate::engine();
    }
};

// A panel, covered three frames later, finished three frames after that.
class SlowGate : public Gate {
  public:
    static constexpr const char* NAME = "slow";
    using Gate::Gate;

  protected:
    // Does not call the base engine(), so the events of a run come only from close() and finish().
    // The first falls at frame three and the second at frame six.
    void engine() override {
        panel = std::make_shared<display::Quad>(768.f, 1364.f);
        addChild(panel);
        // The delayed calls use a raw this, so each first checks that the gate still exists.
        // Holding a weak pointer avoids prolonging its life.
        std::weak_ptr<display::DisplayObject> weak = shared_from_this();
        VelmoraGameFramework::instance().delay(
            [this, weak] {
                if (!weak.lock())
                    return;
                close();
                VelmoraGameFramework::instance().delay(
                    [this, weak] {
                        if (weak.lock())
                            finish();
                    },
                    3);
            },
            3);
    }

  public:
    // Public so that a test can check that the child is disposed together with its gate.
    std::shared_ptr<display::Quad> panel;
};

// Adds a touchable panel, then fails before or after covering the screen.
class FailingGate : public Gate {
  public:
    static constexpr const char* NAME = "failing";
    explicit FailingGate(std::shared_ptr<display::Sprite> layer) : Gate(std::move(layer)) {}
    // Chosen by the test before start(), since it never gets hold of the object the manager
    // creates.
    static inline bool failAfterClose = false;

  protected:
    // The child is added before the throw on purpose: it gives the manager something to clean up,
    // so an empty layer afterwards means something.
    void engine() override {
        addChild(std::make_shared<display::Quad>(100.f, 100.f));
        if (failAfterClose)
            close();
        throw std::runtime_error("panel texture missing");
    }
};

class GatesTest : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        layer = std::make_shared<display::Sprite>();
        stage_->addChild(layer);
        Gates::instance().setGateContainer(layer);
        // Gate events go into the same sequence as the log lines, so their order shows.
        for (const char* t : {VelmoraGameFrameworkEvent::GATE_START, VelmoraGameFrameworkEvent::GATE_CLOSE,
                              VelmoraGameFrameworkEvent::GATE_FINISH}) {
            // The connections are kept in the fixture's list, and the events go to lines rather
            // than to events, where they would lose their place among the log messages.
            recorders_.push_back(VelmoraGameFramework::instance().addEventListener(
                t, [this](const VelmoraGameFrameworkEvent& e) {
                    lines.push_back({"event", e.type()});
                }));
        }
    }
    // Keeps gate events and messages that start with "Error" or "Warning"; rfind() with position 0
    // matches only at the beginning. Other log lines are left out so they cannot break an exact
    // comparison.
    std::vector<std::string> sequence() const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            if (l.channel == "event" || l.message.rfind("Error", 0) == 0 ||
                l.message.rfind("Warning", 0) == 0)
                out.push_back(l.message);
        }
        return out;
    }
    std::shared_ptr<display::Sprite> layer;
};

TEST_F(GatesTest, TheBaseGateStartsCoversAndFinishesWithinTheStart) {
    auto& gates = Gates::instance();
    gates.add<InstantGate>();
    gates.start("gate");
    // No frame() is called, so all three events must have come before start() returned.
    EXPECT_EQ(sequence(),
              (std::vector<std::string>{"game_gate_start", "game_gate_close", "game_gate_finish"}));
    EXPECT_FALSE(gates.active());
    EXPECT_EQ(gates.currentGate(), nullptr);
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(GatesTest, AGateRunsOnTopOfTheLayerUntilItFinishes) {
    auto& gates = Gates::instance();
    gates.add<SlowGate>();
    // Something already on the layer shows that the gate is put above it, and it is the one child
    // left when the gate has gone.
    layer->addChild(std::make_shared<display::Quad>(10.f, 10.f));
    gates.start("slow");

    // This pointer keeps the object alive after the manager lets go of it, so its disposed state
    // can still be read at the end.
    auto gate = std::dynamic_pointer_cast<SlowGate>(gates.currentGate());
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gates.active());
    EXPECT_EQ(layer->getChildAt(layer->numChildren() - 1), gate.get());
    EXPECT_EQ(gate->formContainer(), layer);

    frame(3);
    // No start event is expected, because SlowGate replaces the base engine(). The list holds just
    // the close from frame three.
    EXPECT_EQ(sequence(), (std::vector<std::string>{"game_gate_close"}));
    EXPECT_TRUE(gates.active());
    gates.start("slow");  // refused while one runs
    EXPECT_TRUE(logged("Warning start() gate. Can't start new gate becouse current gate is not finished"));

    frame(3);
    EXPECT_EQ(sequence().back(), "game_gate_finish");
    EXPECT_FALSE(gates.active());
    EXPECT_EQ(gates.currentGate(), nullptr);
    EXPECT_EQ(layer->numChildren(), 1);
    EXPECT_EQ(gate->formContainer(), nullptr);
    EXPECT_TRUE(gate->isDisposed());
    EXPECT_TRUE(gate->panel->isDisposed());
}

TEST_F(GatesTest, AnUnknownNameRunsTheDefaultGateAndThenLogs) {
    auto& gates = Gates::instance();
    gates.add<InstantGate>();
    // An empty name is treated like an unknown one. The list is cleared each round, so the
    // expected sequence holds one run only.
    for (const char* name : {"nope", ""}) {
        lines.clear();
        gates.start(name);
        // The error comes last: the default gate has already run to its end inside start() when
        // the message is logged.
        EXPECT_EQ(sequence(),
                  (std::vector<std::string>{"game_gate_start", "game_gate_close", "game_gate_finish",
                                            "Error create gate. Gate '" + std::string(name) +
                                                "' is not exist. Turn On Default Gate"}));
        EXPECT_FALSE(gates.active());
        EXPECT_EQ(layer->numChildren(), 0);
    }
}

TEST_F(GatesTest, TheLaterClassOfANameWins) {
    auto& gates = Gates::instance();
    OtherInstantGate::runs = 0;
    gates.add<InstantGate>();
    gates.add<OtherInstantGate>();
    // Both classes answer to "gate". The later one is chosen, so its count becomes 1.
    gates.start("gate");
    EXPECT_EQ(OtherInstantGate::runs, 1);
    EXPECT_EQ(gates.registered(), 2u);
}

TEST_F(GatesTest, AFailingGateLeavesNothingBehindAndCoversOnce) {
    for (bool afterClose : {false, true}) {
        SCOPED_TRACE(afterClose ? "fails after covering" : "fails before covering");
        lines.clear();
        FailingGate::failAfterClose = afterClose;
        auto& gates = Gates::instance();
        gates.add<FailingGate>("com.quorvex.game.gates.FailingGate");
        gates.start("failing");

        // The default gate takes over after the throw. When the failing gate had not covered yet,
        // the default one sends start, close and finish. When it had, its close comes first, then
        // the default gate sends start and finish but no second close. Listeners thus see one
        // close and one finish either way.
        EXPECT_EQ(
            sequence(),
            (std::vector<std::string>{
                afterClose ? "game_gate_close" : "game_gate_start",
                afterClose ? "game_gate_start" : "game_gate_close", "game_gate_finish",
                "Error create gate. Gate class 'com.quorvex.game.gates.FailingGate' is not extended form "
                "VelmoraGameFrameworkAbstractGate. Turn On Default Gate,panel texture missing"}));
        // Zero children means that the failed gate's half-built content was removed as well as the
        // default gate.
        EXPECT_EQ(layer->numChildren(), 0);
        EXPECT_FALSE(gates.active());
    }
}

TEST_F(GatesTest, CloseAndFinishActOnce) {
    auto gate = std::make_shared<InstantGate>(layer);
    // Not run by the manager: the test calls the steps by hand.
    gate->close();
    gate->close();
    gate->finish();
    gate->finish();
    EXPECT_EQ(sequence(), (std::vector<std::string>{"game_gate_close", "game_gate_finish"}));
}

}  // namespace
