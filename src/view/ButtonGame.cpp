/*
 * Connects a display button to the facade's registry: create() and destroy() register and
 * unregister it, and the gameplay's enabled flag is passed on to the button.
 */
#include "view/ButtonGame.h"

#include "controller/ApplicationFacade.h"

ButtonGame::ButtonGame(std::shared_ptr<platform::display::Texture> upState, std::string text,
                       std::shared_ptr<platform::display::Texture> downState)
    : Button(std::move(upState), std::move(text), std::move(downState)) {}

void ButtonGame::setEnabledElement(bool v) {
    enabledElement_ = v;
    setEnabled(v);
}

void ButtonGame::create(bool addToStage, platform::display::Sprite*) {
    setAlphaWhenDisabled(1);
    // shared_from_this needs a shared_ptr that already owns the button, so create() cannot run
    // from a constructor.
    auto self =
        std::dynamic_pointer_cast<IAppValue>(std::static_pointer_cast<ButtonGame>(shared_from_this()));
    ApplicationFacade::getInstance().registerObject(self, addToStage);
}

void ButtonGame::destroy(bool removeFromStage) {
    auto self =
        std::dynamic_pointer_cast<IAppValue>(std::static_pointer_cast<ButtonGame>(shared_from_this()));
    ApplicationFacade::getInstance().removeObject(self, removeFromStage);
}
