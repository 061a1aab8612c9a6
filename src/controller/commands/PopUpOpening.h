#pragma once

#include <memory>
#include <string>

class GameArea;
class IController;
class IModel;
class PopUp;

// The steps the pop-up and menu commands share: make the view of a layout name by its class, fill it from
// its layout and show it on the play field; centre it; bring it to the front.
class PopUpOpening {
  public:
    PopUpOpening() = delete;
    // Null (logged) when the layout does not exist or has nothing to show, or its class is unknown: an
    // empty pop-up could never be closed.
    static std::shared_ptr<PopUp> open(GameArea& field, const char* package, const std::string& layoutName,
                                       std::shared_ptr<IModel> model,
                                       std::shared_ptr<IController> controller);
    // Centred on the design space, in the play field's coordinates (the play field stands lower by the
    // screen offset).
    static void centre(GameArea& field, PopUp& popUp);
    static void toFront(PopUp& popUp);
};
