#include <gtest/gtest.h>

#include <memory>

#include "game/forms/GameButtonPulse.h"
#include "game/games/GameEngine.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/FrameInfo.h"
#include "tavril/FrameworkFixture.h"

namespace {

class Pulse : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        GameEngine::resetForTests();
        auto& addons = VelmoraGameFrameworkAddons::instance();
        addons.setTavril(layer);
        addons.attachDelayDrivers(native);
        layer->start();
        VelmoraGameFramework::instance().setStage(&stage);
        button->setPosition(100, 200);
    }
    void TearDown() override {
        GameEngine::resetForTests();
        FrameworkFixture::TearDown();
    }

    std::shared_ptr<FakeDisplayLayer> layer = std::make_shared<FakeDisplayLayer>();
    platform::Signal<const platform::FrameInfo&> native;
    platform::NativeStage stage;
    std::shared_ptr<platform::display::Sprite> button = std::make_shared<platform::display::Sprite>();
};

// The next pulse starts the period after the last one began, scaled to the stage's frame rate, and none
// after stop() or once the button is gone.
TEST_F(Pulse, RepeatsEveryPeriodUntilStoppedOrTheButtonIsGone) {
    struct Case {
        double rate;
        std::uint32_t period;
        int frames;  // between two pulses at that rate
    };
    for (const Case& c : {Case{60, 150, 150}, Case{30, 150, 75}, Case{60, 250, 250}}) {
        SCOPED_TRACE(c.rate);
        stage.setFrameRate(c.rate);
        GameButtonPulse pulse(button, c.period);
        pulse.start();
        EXPECT_EQ(pulse.pulses(), 1u) << "at once";
        layer->pulse(c.frames - 1);
        EXPECT_EQ(pulse.pulses(), 1u);
        layer->pulse();
        EXPECT_EQ(pulse.pulses(), 2u);
        layer->pulse(c.frames);
        EXPECT_EQ(pulse.pulses(), 3u);
        pulse.stop();
        layer->pulse(3 * c.frames);
        EXPECT_EQ(pulse.pulses(), 3u) << "none after stop";
    }
    {
        GameButtonPulse pulse(button, 150);
        pulse.start();
        button.reset();
        layer->pulse(400);
        EXPECT_EQ(pulse.pulses(), 1u) << "none once the button is gone";
    }
    {
        auto other = std::make_shared<platform::display::Sprite>();
        auto pulse = std::make_unique<GameButtonPulse>(other, 150);
        pulse->start();
        pulse.reset();
        layer->pulse(400);  // the pending next pulse of a pulse that is gone does nothing
        EXPECT_EQ(VelmoraGameFrameworkAddons::instance().displayDelays().pending(), 0u);
    }
}

}  // namespace
