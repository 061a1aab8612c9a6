/*
 * Takes the view's id from its model and passes button and touch events on to the controller. The
 * pop-up itself goes along with a touch, only its id with a button press.
 */
#include "view/popUps/PopUp.h"

#include "controller/IPopUpController.h"
#include "model/IMenuModel.h"
#include "model/IPopUpModel.h"
#include "platform/display/Event.h"

namespace display = platform::display;

PopUp::PopUp(std::shared_ptr<IModel> model, std::shared_ptr<IController> controller)
    : CompositeView(model, controller), controller_(std::dynamic_pointer_cast<IPopUpController>(controller)) {
    // The pop-up model is tried first, then the menu model; with neither, no id is set here.
    if (auto popUp = std::dynamic_pointer_cast<IPopUpModel>(model))
        setId(popUp->classId());
    else if (auto menu = std::dynamic_pointer_cast<IMenuModel>(model))
        setId(menu->classId());
    // The listeners live on the pop-up itself and go with it.
    triggered_ = addEventListener(display::Event::TRIGGERED, [this](display::Event& e) {
        // Null when the given controller is no IPopUpController; the event is then dropped.
        if (controller_)
            controller_->onTriggered(e, id());
    });
    touched_ = addEventListener(display::Event::TOUCH, [this](display::Event& e) {
        if (controller_)
            controller_->onTouchHandler(e, *this);
    });
}
