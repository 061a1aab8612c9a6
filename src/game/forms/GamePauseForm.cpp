#include "game/forms/GamePauseForm.h"

#include "controller/ApplicationFacade.h"
#include "game/games/GameEngine.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/media/VelmoraGameFrameworkMusic.h"

void GamePauseForm::formOpened() {
    VelmoraGameFramework::instance().music().activate(false);
}

void GamePauseForm::formClosed() {
    VelmoraGameFramework::instance().music().activate(true);
}

void GamePauseForm::formAction(const std::string& value) {
    auto& framework = VelmoraGameFramework::instance();
    const auto keep = shared_from_this();
    if (value == "continue_btn") {
        close();
    } else if (value == "refrash_btn") {
        // The level stays whole until the new one is on its way; a screen that opened at once has
        // replaced the level, and the bus belongs to the new one then.
        if (framework.goToForm("level") && !formDisposed())
            ApplicationFacade::getInstance().clearAllJoints();
    } else if (value == "back_btn") {
        if (framework.goToForm("select_level_" + std::to_string(GameEngine::instance().current_pack() + 1)))
            ApplicationFacade::getInstance().stopSounds();
    }
}
