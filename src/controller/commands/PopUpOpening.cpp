#include "controller/commands/PopUpOpening.h"

#include <nlohmann/json.hpp>

#include "model/GlobalSettings.h"
#include "platform/display/Stage.h"
#include "tavril/VelmoraGameFramework.h"
#include "utils/GameUtils.h"
#include "utils/Imports.h"
#include "utils/ScreensManager.h"
#include "view/AdapterComponent.h"
#include "view/GameArea.h"
#include "view/popUps/PopUp.h"

std::shared_ptr<PopUp> PopUpOpening::open(GameArea&, const char* package, const std::string& layoutName,
                                          std::shared_ptr<IModel> model,
                                          std::shared_ptr<IController> controller) {
    auto& fw = VelmoraGameFramework::instance();
    if (!ScreensManager::getInstance().hasScreenElements(layoutName)) {
        fw.log({"Error. PopUp: no layout '" + layoutName + "'"});
        return nullptr;
    }
    const std::string shortName = layoutName.rfind("Asset", 0) == 0 ? layoutName.substr(5) : layoutName;
    auto factory = Imports::getClassByName(package + shortName);
    auto view = factory ? std::dynamic_pointer_cast<PopUp>(factory(std::move(model), std::move(controller)))
                        : nullptr;
    if (!view) {
        fw.log({"Error. PopUp: no class '" + std::string(package) + shortName + "'"});
        return nullptr;
    }
    AdapterComponent(view).request();
    view->createComposite();
    return view;
}

void PopUpOpening::centre(GameArea& field, PopUp& popUp) {
    float width = 768, height = 1364;
    if (auto* stage = field.stage()) {
        width = stage->stageWidth();
        height = stage->stageHeight();
    }
    popUp.setPosition(width / 2 - popUp.width() / 2,
                      height / 2 - popUp.height() / 2 - GlobalSettings::getScreenYOffSet());
}

void PopUpOpening::toFront(PopUp& popUp) {
    GameUtils::bringToFront(&popUp);
}
