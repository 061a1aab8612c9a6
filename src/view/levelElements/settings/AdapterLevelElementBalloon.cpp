#include "view/levelElements/settings/AdapterLevelElementBalloon.h"

#include "controller/ApplicationFacade.h"
#include "model/NotificationBodies.h"
#include "platform/physics/Body.h"
#include "utils/EffectSounds.h"
#include "view/levelElements/LevelElement.h"

void AdapterLevelElementBalloon::tickTimer(double step) {
    AdapterLevelElement::tickTimer(step);
    auto balloon = levelElement();
    if (!balloon || isDestroyed())
        return;
    if (activated()) {
        // Destroying the balloon destroys this adapter: it stays alive to the end of this step.
        auto keep = shared_from_this();
        AnimationRequest clip;
        clip.levelElement = balloon;
        appFacade.sendNotification("create_animation", clip);
        appFacade.sendNotification("after_removed_element", std::shared_ptr<IViewObject>(balloon));
        if (!balloon->soundRemoveId().empty())
            EffectSounds::play(balloon->soundRemoveId());
        balloon->destroy(true);
        setLevelElement(nullptr);
        setActivated(false);
        return;
    }
    if (balloon->arrBodies().empty())
        return;
    // Given for the next step rather than set: a balloon held still by its rope then neither wakes its
    // group every tick nor counts as moving, and falls asleep with what holds it.
    balloon->arrBodies().front()->addStepVelocity({0, -LIFT});
}
