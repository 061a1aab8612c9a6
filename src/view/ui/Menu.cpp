#include "view/ui/Menu.h"

#include "model/GameEvents.h"
#include "model/IModel.h"
#include "utils/GameUtils.h"

Menu::Menu(std::shared_ptr<IModel> model, std::shared_ptr<IController> controller)
    : PopUp(model, std::move(controller)) {
    if (model) {
        // The model belongs to the menu, so the listener cannot outlive it.
        toFront_ = model->addEventListener(
            GameEvents::BRING_TO_FRONT, [this](platform::display::Event&) { GameUtils::bringToFront(this); });
    }
}
