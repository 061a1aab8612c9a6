#include "controller/commands/CreateParticleCommand.h"

#include "model/NotificationBodies.h"
#include "utils/GameUtils.h"
#include "utils/XMLassets.h"
#include "view/GameArea.h"
#include "view/ILevelElement.h"
#include "view/particles/GameParticle.h"

void CreateParticleCommand::execute(const INotification& notification) {
    auto field = gameArea();
    const auto* request = notification.getBody().as<ParticleRequest>();
    if (!field || !request)
        return;
    auto emitter = XMLassets::getParticle(request->pid);
    if (!emitter)
        return;
    emitter->start();
    emitter->advanceTime(0.01);
    emitter->create(true);
    emitter->joinJuggler();
    GameUtils::bringToFront(emitter.get());
    if (request->pos.x != 0)
        emitter->emCoorX = request->pos.x;
    if (request->pos.y != 0)
        emitter->emCoorY = request->pos.y;
    emitter->setTarget(request->l);
    emitter->setOnTargetAndcorrectDirection();
    if (auto* element = dynamic_cast<ILevelElement*>(request->l.get()))
        element->arrParticles().push_back(emitter);
}
