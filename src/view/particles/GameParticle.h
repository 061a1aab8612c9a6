#pragma once

#include <memory>

#include "platform/display/particles/ParticleSystem.h"
#include "view/IViewObject.h"

// A particle emitter shown during play that follows a target view (the fire rocket's exhaust). It is a
// registered view without id, picture or touch action and is no physics object.
//
// - create(addToStage) registers it (on the play field when addToStage);
// - destroy() stops emission and clears its particles; the view registry's per-tick update takes it out
//   once it emits no more and has no live particles;
// - any removal from its parent clears its particles, and a disposal stops it and takes it off the
//   animation ticker;
// - the target is held weakly: once it has died the emitter stops following it and stops emitting.
class GameParticle : public platform::display::particles::ParticleSystem, public IViewObject {
  public:
    GameParticle(platform::display::particles::ParticleConfig config,
                 std::shared_ptr<platform::display::Texture> texture);

    platform::display::DisplayObject& display() override { return *this; }
    std::string touchAction() const override { return {}; }
    void setTouchAction(std::string) override {}
    bool isPhysicsObject() const override { return false; }
    void setIsPhysicsObject(bool) override {}
    std::shared_ptr<platform::display::MovieClip> content() const override { return nullptr; }
    void setContent(std::shared_ptr<platform::display::MovieClip>) override {}
    bool needRegister() const override { return needRegister_; }
    void setNeedRegister(bool v) override { needRegister_ = v; }
    bool enabledElement() const override { return enabledElement_; }
    void setEnabledElement(bool v) override { enabledElement_ = v; }
    std::string id() const override { return {}; }
    void setId(std::string) override {}
    bool isDead() const override { return isDead_; }
    void setIsDead(bool v) override { isDead_ = v; }
    void removeFromParent(bool dispose = false) override;
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
    void destroy(bool removeFromStage = false) override;
    void handleNotification(const INotification&) final {}
    unsigned hearing() const final { return HEARS_NOTHING; }
    void dispose() override;

    // The offset from the target, in the target's unrotated frame.
    float emCoorX = 0;
    float emCoorY = 0;
    void setTarget(const std::shared_ptr<IViewObject>& target) { target_ = target; }
    std::shared_ptr<IViewObject> target() const { return target_.lock(); }
    // Puts the emitter at the target's position plus the offset turned by the target's rotation.
    void setOnTargetAndcorrectDirection();

    // On the stage's animation ticker (it animates by itself, also during a pause), and off it.
    void joinJuggler();
    void leaveJuggler();

  private:
    std::weak_ptr<IViewObject> target_;
    bool needRegister_ = true;
    bool enabledElement_ = true;
    bool isDead_ = false;
};
