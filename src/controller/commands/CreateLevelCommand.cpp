#include "controller/commands/CreateLevelCommand.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "controller/ApplicationFacade.h"
#include "controller/LevelController.h"
#include "game/games/GameEngine.h"
#include "model/GlobalSettings.h"
#include "model/ILevelModel.h"
#include "model/LevelsManager.h"
#include "model/LevelsRepository.h"
#include "model/NotificationBodies.h"
#include "tavril/VelmoraGameFramework.h"
#include "view/AdapterComponent.h"
#include "view/GameArea.h"
#include "view/Level.h"

namespace {
// Clears the changing-level flag when the build ends, however it ends.
struct ChangingLevelGuard {
    ApplicationFacade& bus;
    ~ChangingLevelGuard() { bus.isChangingLevel = false; }
};
}  // namespace

void CreateLevelCommand::execute(const INotification&) {
    auto field = gameArea();
    if (!field)
        return;
    ChangingLevelGuard guard{appFacade};
    auto& levels = LevelsManager::getInstance();
    const std::string name = levels.getFullLevelName();
    auto model = LevelsRepository::getInstance().getNewLevelModelById(name);
    model->setCurrentHouse(levels.currentHouseId);
    model->setCurrentLevelNum(levels.currentLevelNum);
    auto level = std::make_shared<Level>(model, std::make_shared<LevelController>(model));
    AdapterComponent(level).request();
    GameEngine::instance().setCurrent_level(
        static_cast<std::uint32_t>(std::max(0, model->currentLevelNum() - 1)));

    appFacade.resetLevelResult();
    field->clearLevel();
    const auto children = level->getAllChildren();
    for (const auto& child : children) {
        try {
            if (child->isPhysicsObject())
                field->addObjectToWorld(child);
            else
                child->create(true);
        } catch (const std::exception& e) {
            VelmoraGameFramework::instance().log(
                {"Error. CreateLevelCommand: '" + child->className() + "' cannot be placed",
                 std::string(e.what())});
        }
    }
    if (model->helpPage() != 0 && GlobalSettings::showHelp) {
        PopUpRequest help;
        help.popUp = "AssetPopUpHelp";
        help.params = model->helpPage();
        appFacade.sendNotification("create_popup", help, 0.25);
    }
    appFacade.isChangingLevel = false;
    appFacade.stopSounds();
}
