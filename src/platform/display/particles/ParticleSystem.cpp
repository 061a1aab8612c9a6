/*
 * Simulates and draws a set of short-lived particles. start() sets the emission time, then each
 * advanceTime() call ages and moves the live particles, adds new ones, and reports completion when
 * emission is over and none are left. render() and localBounds() only read the resulting
 * particles. Random variation comes from one source, so the same seed, settings and time steps
 * repeat the same effect.
 */
#include "platform/display/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/Renderer.h"
#include "platform/display/particles/SeededRandom.h"

namespace platform::display::particles {

namespace {
float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
// Packs three channels as 0xRRGGBB. Adding 0.5 rounds to nearest: 0.5 becomes 128, so (1, 0.5, 0)
// gives 0xFF8000.
std::uint32_t rgbOf(float r, float g, float b) {
    auto c = [](float v) { return static_cast<std::uint32_t>(clamp01(v) * 255.f + 0.5f); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}
}  // namespace

ParticleSystem::ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture,
                               std::shared_ptr<RandomSource> random)
    : config_(std::move(config)),
      texture_(std::move(texture)),
      random_(random ? std::move(random) : std::make_shared<SeededRandom>(1)) {
    setTouchable(false);
    // This only bounds the memory taken up front; a larger maximum still works, since the vector
    // grows as needed.
    particles_.reserve(static_cast<std::size_t>(std::min(config_.maxParticles, 4096)));
}

float ParticleSystem::spread() {
    return static_cast<float>(random_->next() * 2.0 - 1.0);
}

void ParticleSystem::start(double seconds) {
    // Infinity stands for "no duration given". A configured duration of -1 fails the second test,
    // so emission stays endless.
    if (std::isinf(seconds) && config_.duration > 0)
        seconds = config_.duration;
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(seconds > 0))
        return;
    emitting_ = true;
    completionPending_ = true;
    emissionLeft_ = seconds;
}

// The pending completion is kept, so "complete" is still sent by a later advanceTime() once no
// particles remain.
void ParticleSystem::stop(bool clearParticles) {
    emitting_ = false;
    frameTime_ = 0;
    if (clearParticles)
        clear();
}

void ParticleSystem::clear() {
    if (particles_.empty())
        return;
    particles_.clear();
    contentChanged();
}

// Each spread() call consumes the next random number, so reordering these statements changes what
// a given seed produces. A variance is the greatest distance from the base value: 10 with variance
// 4 gives 6 up to just under 14.
void ParticleSystem::spawn() {
    const ParticleConfig& c = config_;
    const float life = c.lifespan + c.lifespanVariance * spread();
    // A variance larger than the lifespan can give no life at all; leaving here also keeps the
    // divisions by life below valid.
    if (life <= 0)
        return;
    Particle p{};
    p.life = life;
    p.x = p.startX = emitterX_ + c.sourceVarianceX * spread();
    p.y = p.startY = emitterY_ + c.sourceVarianceY * spread();
    const float angle = static_cast<float>((c.angle + c.angleVariance * spread()) * std::numbers::pi / 180.0);
    const float speed = c.speed + c.speedVariance * spread();
    p.vx = std::cos(angle) * speed;
    p.vy = std::sin(angle) * speed;
    p.radial = c.radialAcceleration + c.radialAccelerationVariance * spread();
    p.tangential = c.tangentialAcceleration + c.tangentialAccelerationVariance * spread();
    const float startSize = std::max(0.1f, c.startSize + c.startSizeVariance * spread());
    const float endSize = std::max(0.1f, c.endSize + c.endSizeVariance * spread());
    p.size = startSize;
    // Change per second, so that the end size is reached as life runs out: 10 to 30 over 2 seconds
    // is 10 per second.
    p.sizeDelta = (endSize - startSize) / life;
    const auto& s = c.startColor;
    const auto& sv = c.startColorVariance;
    const auto& e = c.endColor;
    const auto& ev = c.endColorVariance;
    p.r = clamp01(s.r + sv.r * spread());
    p.g = clamp01(s.g + sv.g * spread());
    p.b = clamp01(s.b + sv.b * spread());
    p.a = clamp01(s.a + sv.a * spread());
    // The end colour is clamped before the rate is taken, so the channel moves between two values
    // that both lie in 0..1.
    p.dr = (clamp01(e.r + ev.r * spread()) - p.r) / life;
    p.dg = (clamp01(e.g + ev.g * spread()) - p.g) / life;
    p.db = (clamp01(e.b + ev.b * spread()) - p.b) / life;
    p.da = (clamp01(e.a + ev.a * spread()) - p.a) / life;
    particles_.push_back(p);
}

// Accelerates the particle relative to its own starting point, not the emitter's present position.
// Radial acceleration acts along the unit vector away from that point, tangential along its
// perpendicular (-ry, rx): for a particle directly to the right, (1, 0), a positive tangential
// value pushes towards positive y.
void ParticleSystem::step(Particle& p, float dt) const {
    float rx = p.x - p.startX, ry = p.y - p.startY;
    const float dist = std::sqrt(rx * rx + ry * ry);
    // Near the start there is no usable direction, and at distance 0 the division would give NaN,
    // so only gravity acts.
    if (dist > 0.01f) {
        rx /= dist;
        ry /= dist;
    } else {
        rx = ry = 0;
    }
    const float ax = config_.gravityX + rx * p.radial - ry * p.tangential;
    const float ay = config_.gravityY + ry * p.radial + rx * p.tangential;
    p.vx += ax * dt;
    p.vy += ay * dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.size = std::max(0.f, p.size + p.sizeDelta * dt);
    p.r += p.dr * dt;
    p.g += p.dg * dt;
    p.b += p.db * dt;
    p.a += p.da * dt;
}

void ParticleSystem::advanceTime(double seconds) {
    if (!(seconds > 0) || isDisposed())
        return;
    const float dt = static_cast<float>(seconds);
    const bool hadParticles = !particles_.empty();
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // Fills the gap with the last particle instead of shifting the rest, so particle order
            // is not kept. The index stays put because the moved particle has not been stepped
            // yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        step(p, dt);
        ++i;
    }
    // Emission follows the stepping loop, so new particles are first aged on the next call.
    if (emitting_) {
        const double rate = config_.emissionRate();
        if (rate > 0) {
            const double interval = 1.0 / rate;
            frameTime_ += seconds;
            // frameTime_ carries the remainder between calls. At 10 particles per second, a call
            // of 0.25 s spawns at 0.25, 0.15 and 0.05 and leaves -0.05, which delays the next one.
            while (frameTime_ > 0) {
                if (numParticles() < config_.maxParticles)
                    spawn();
                // The time is spent even when the system is full, so no burst builds up for when
                // room appears.
                frameTime_ -= interval;
            }
        }
        emissionLeft_ -= seconds;
        if (emissionLeft_ <= 0) {
            emitting_ = false;
            frameTime_ = 0;
        }
    }
    // The earlier flag covers the call in which the last particle dies, when the picture still has
    // to change.
    if (hadParticles || !particles_.empty())
        contentChanged();
    if (!emitting_ && particles_.empty() && completionPending_) {
        // Cleared before dispatching, so a listener can call start() and have its new completion
        // stay pending.
        completionPending_ = false;
        // Holds a shared owner, if there is one, so a listener that drops its reference cannot
        // destroy the system during the dispatch.
        auto keep = weak_from_this().lock();
        dispatchEventWith(Event::COMPLETE);
    }
}

// With no particles this is a zero-sized rectangle at the emitter.
Rectangle ParticleSystem::localBounds() const {
    if (particles_.empty())
        return {emitterX_, emitterY_, 0, 0};
    float l = particles_[0].x, t = particles_[0].y, r = l, b = t;
    for (const auto& p : particles_) {
        const float h = p.size / 2;
        l = std::min(l, p.x - h);
        t = std::min(t, p.y - h);
        r = std::max(r, p.x + h);
        b = std::max(b, p.y + h);
    }
    return {l, t, r - l, b - t};
}

void ParticleSystem::render(Renderer& renderer, const Matrix& matrix, float alpha) {
    const BlendMode blend = config_.additive() ? BlendMode::Add : BlendMode::Normal;
    // Size is the quad's width; height follows the texture's proportions, or is equal without a
    // texture.
    const float aspect = texture_ && texture_->width() > 0 ? texture_->height() / texture_->width() : 1.f;
    for (const auto& p : particles_) {
        const float w = p.size, h = p.size * aspect;
        renderer.drawQuad(texture_.get(), matrix, {p.x - w / 2, p.y - h / 2, w, h}, rgbOf(p.r, p.g, p.b),
                          clamp01(p.a) * alpha, blend);
    }
}

void ParticleSystem::releaseContent() {
    particles_.clear();
    emitting_ = false;
    completionPending_ = false;
    texture_.reset();
}

}  // namespace platform::display::particles
