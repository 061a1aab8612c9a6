/*
 * Ties a particle system to the view registry, to a target view and to the stage's juggler. create
 * registers it; setOnTargetAndcorrectDirection has to be called again whenever the target has
 * moved, as nothing here repeats it. Joining and leaving the juggler go through the stage, so both
 * do nothing while the emitter is off it.
 */
#include "view/particles/GameParticle.h"

#include <cmath>

#include "controller/ApplicationFacade.h"
#include "platform/display/Stage.h"

GameParticle::GameParticle(platform::display::particles::ParticleConfig config,
                           std::shared_ptr<platform::display::Texture> texture)
    : ParticleSystem(std::move(config), std::move(texture)) {}

void GameParticle::create(bool addToStage, platform::display::Sprite*) {
    auto self =
        std::dynamic_pointer_cast<IAppValue>(std::static_pointer_cast<GameParticle>(shared_from_this()));
    ApplicationFacade::getInstance().registerObject(self, addToStage);
}

void GameParticle::destroy(bool) {
    stop(true);
}

void GameParticle::removeFromParent(bool dispose) {
    clear();
    DisplayObject::removeFromParent(dispose);
}

void GameParticle::dispose() {
    // Leaving the juggler comes before the base dispose, so the ticker does not go on advancing a
    // disposed emitter.
    stop(true);
    leaveJuggler();
    ParticleSystem::dispose();
}

void GameParticle::setOnTargetAndcorrectDirection() {
    auto target = target_.lock();
    if (!target || target->isDead()) {
        // The target has gone: nothing more to follow; the emitter runs empty and leaves.
        if (isEmitting())
            stop(false);
        return;
    }
    auto& d = target->display();
    // An infinite or NaN offset counts as 0 and so cannot spoil the position.
    const float ox = std::isfinite(emCoorX) ? emCoorX : 0;
    const float oy = std::isfinite(emCoorY) ? emCoorY : 0;
    float dx = ox, dy = oy;
    const float r = d.rotation();
    if (!std::isnan(r)) {
        // With offset (0, 10) and a quarter turn, dx is -10 and dy is 0. A NaN rotation leaves the
        // offset unturned.
        dx = ox * std::cos(r) - oy * std::sin(r);
        dy = ox * std::sin(r) + oy * std::cos(r);
    }
    setPosition(d.x() + dx, d.y() + dy);
}

void GameParticle::joinJuggler() {
    if (auto* s = stage())
        s->juggler().add(std::static_pointer_cast<GameParticle>(shared_from_this()));
}

void GameParticle::leaveJuggler() {
    if (auto* s = stage())
        s->juggler().remove(this);
}
