#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DisplayTestSupport.h"
#include "platform/base/Log.h"
#include "platform/display/particles/ParticleConfig.h"
#include "platform/display/particles/ParticleSystem.h"
#include "platform/display/particles/SeededRandom.h"

using namespace platform::display;
using namespace platform::display::particles;

namespace {

// Always the same number: 0.5 means no variance at all, 0 the lowest end of every range.
class FixedRandom : public RandomSource {
  public:
    explicit FixedRandom(double v) : v_(v) {}
    double next() override { return v_; }

  private:
    double v_;
};

const char* kConfig = R"(<particleEmitterConfig>
  <texture name="particle.png"/>
  <sourcePositionVariance x="0" y="0"/>
  <speed value="100"/>
  <speedVariance value="20"/>
  <particleLifeSpan value="1"/>
  <particleLifespanVariance value="0.5"/>
  <angle value="90"/>
  <angleVariance value="10"/>
  <gravity x="0" y="0"/>
  <radialAcceleration value="0"/>
  <tangentialAcceleration value="0"/>
  <startColor red="1" green="0.5" blue="0" alpha="1"/>
  <finishColor red="1" green="0" blue="0" alpha="0"/>
  <maxParticles num="16"/>
  <startParticleSize value="8"/>
  <FinishParticleSizeVariance value="2"/>
  <duration value="-1"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>
</particleEmitterConfig>)";

ParticleConfig config() {
    auto c = ParticleConfig::parse(kConfig);
    EXPECT_TRUE(c.has_value());
    return *c;
}

TEST(ParticleConfig, ValuesSitInEachElementsFirstAttribute) {
    const ParticleConfig c = config();
    EXPECT_EQ(c.maxParticles, 16);  // attribute named "num": the first one counts
    EXPECT_FLOAT_EQ(c.speed, 100);
    EXPECT_FLOAT_EQ(c.lifespanVariance, 0.5f);
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0);
    EXPECT_FLOAT_EQ(c.endSizeVariance, 2);  // element names ignore case
    EXPECT_FLOAT_EQ(c.emissionRate(), 16);
    EXPECT_TRUE(c.additive());
    EXPECT_EQ(c.textureName, "particle.png");

    platform::ScopedLogSink quiet([](std::string_view, std::string_view) {});
    EXPECT_FALSE(ParticleConfig::parse("<particleEmitterConfig><speed value=").has_value());
    // Whole numbers beyond the range clamp (a count is never below 0); one that is not a number gives 0.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, int>>{
             {"1e30", 2147483647}, {"-1e30", 0}, {"nan", 0}, {"12.9", 12}}) {
        auto clamped = ParticleConfig::parse("<particleEmitterConfig><maxParticles value=\"" + text +
                                             "\"/></particleEmitterConfig>");
        ASSERT_TRUE(clamped.has_value());
        EXPECT_EQ(clamped->maxParticles, expected) << text;
    }
    EXPECT_FALSE(ParticleConfig::load("/nonexistent/rocket.pex").has_value());
}

class EmitterTest : public ::testing::Test {
  protected:
    // 1/8 s steps: exact in binary, so the rate of 16 per second gives 2 particles a step.
    void steps(int n) {
        for (int i = 0; i < n; ++i) system->advanceTime(0.125);
    }
    void make(double randomValue) {
        system = std::make_shared<ParticleSystem>(config(), display_test::solidTexture(4, 4),
                                                  std::make_shared<FixedRandom>(randomValue));
        token = system->addEventListener(Event::COMPLETE, [this](Event&) { ++completes; });
    }
    std::shared_ptr<ParticleSystem> system;
    platform::Connection token;
    int completes = 0;
};

TEST_F(EmitterTest, StopEndsEmissionAndTheLastParticleEndsTheSystem) {
    make(0.5);
    system->start();
    steps(8);
    EXPECT_EQ(system->numParticles(), 16);
    steps(3);  // the oldest die as new ones come; never more than the maximum
    EXPECT_EQ(system->numParticles(), 16);

    system->stop();
    EXPECT_FALSE(system->isEmitting());
    for (int i = 1; i <= 8; ++i) {
        steps(1);
        EXPECT_EQ(system->numParticles(), 16 - 2 * i) << "step " << i;
        EXPECT_EQ(completes, i == 8 ? 1 : 0);
    }
    steps(10);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(system->numParticles(), 0);
}

TEST_F(EmitterTest, TimedStartEmitsForItsDurationOnly) {
    make(0.5);
    system->start(0.5);
    steps(4);
    EXPECT_EQ(system->numParticles(), 8);
    EXPECT_FALSE(system->isEmitting());
    steps(4);
    EXPECT_EQ(system->numParticles(), 8);
    steps(4);
    EXPECT_EQ(system->numParticles(), 0);
    EXPECT_EQ(completes, 1);

    // A new start begins a new run with its own completion.
    system->start(0.125);
    steps(1);
    EXPECT_EQ(system->numParticles(), 2);
    system->stop(true);
    EXPECT_EQ(system->numParticles(), 0);
    steps(1);
    EXPECT_EQ(completes, 2);
}

TEST_F(EmitterTest, RandomnessComesFromTheInjectedSource) {
    // At the low end of every range the lifespan is 1 - 0.5: particles live half a second.
    make(0.0);
    system->start();
    steps(4);
    EXPECT_EQ(system->numParticles(), 8);
    system->stop();
    steps(4);
    EXPECT_EQ(system->numParticles(), 0);

    // With no variance a particle flies straight down at 100 units a second.
    make(0.5);
    system->setEmitterX(30);
    system->start();
    steps(1);
    system->stop();
    steps(1);
    const Rectangle b = system->localBounds();
    EXPECT_NEAR(b.x + b.width / 2, 30, 1e-3);
    EXPECT_NEAR(b.y + b.height / 2, 12.5, 1e-3);
}

TEST(ParticleSystem, SeededSourcesRepeat) {
    auto a = std::make_shared<ParticleSystem>(config(), nullptr, std::make_shared<SeededRandom>(7));
    auto b = std::make_shared<ParticleSystem>(config(), nullptr, std::make_shared<SeededRandom>(7));
    a->start();
    b->start();
    for (int i = 0; i < 10; ++i) {
        a->advanceTime(0.1);
        b->advanceTime(0.1);
    }
    const Rectangle ra = a->localBounds(), rb = b->localBounds();
    EXPECT_FLOAT_EQ(ra.x, rb.x);
    EXPECT_FLOAT_EQ(ra.height, rb.height);
    EXPECT_GT(ra.height, 0);
}

}  // namespace
