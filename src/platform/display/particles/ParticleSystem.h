#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/display/Animatable.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"
#include "platform/display/particles/ParticleConfig.h"
#include "platform/display/particles/RandomSource.h"

namespace platform::display::particles {

// A particle emitter drawn as one batch of tinted texture quads, in its own space. While emitting it
// adds particles at the configuration's rate (max particles per lifespan), never more than max
// particles at once, at the emitter position; each lives for its own lifespan and then goes. It is
// stepped by the animation ticker. Once emission has ended (its duration ran out, or stop()) and the
// last particle has gone, it sends "complete", once per start. It takes no touches.
class ParticleSystem : public DisplayObject, public Animatable {
  public:
    // Without a random source the system uses its own, seeded with 1.
    ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture,
                   std::shared_ptr<RandomSource> random = nullptr);

    const ParticleConfig& config() const { return config_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    // Where new particles start, in the system's own space.
    float emitterX() const { return emitterX_; }
    float emitterY() const { return emitterY_; }
    void setEmitterX(float x) { emitterX_ = x; }
    void setEmitterY(float y) { emitterY_ = y; }

    // Emits for `seconds` (for ever by default); a configured positive duration is used when no
    // duration is given.
    void start(double seconds = std::numeric_limits<double>::infinity());
    // No new particles; with `clearParticles`, the live ones go at once, otherwise they live out.
    void stop(bool clearParticles = false);
    // Removes every live particle.
    void clear();
    bool isEmitting() const { return emitting_; }
    int numParticles() const { return static_cast<int>(particles_.size()); }
    int capacity() const { return config_.maxParticles; }

    void advanceTime(double seconds) override;

    Rectangle localBounds() const override;
    DisplayObject* hitTest(Point) override { return nullptr; }

  protected:
    void render(Renderer& renderer, const Matrix& matrix, float alpha) override;
    void releaseContent() override;

  private:
    struct Particle {
        float x, y, startX, startY, vx, vy;
        float radial, tangential;
        float size, sizeDelta;
        float r, g, b, a, dr, dg, db, da;
        float age, life;
    };
    float spread();  // uniform in [-1, 1)
    void spawn();
    void step(Particle& p, float dt) const;

    ParticleConfig config_;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<RandomSource> random_;
    std::vector<Particle> particles_;
    float emitterX_ = 0, emitterY_ = 0;
    bool emitting_ = false;
    bool completionPending_ = false;
    double emissionLeft_ = 0;
    double frameTime_ = 0;
};

}  // namespace platform::display::particles
