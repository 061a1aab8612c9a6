/*
 * Enters a text field in the ApplicationFacade on create and takes it out on destroy, passing the
 * stage flag along both times.
 */
#include "view/TextFieldGame.h"

#include "controller/ApplicationFacade.h"

TextFieldGame::TextFieldGame(int width, int height, std::string text, std::string font, float size,
                             std::uint32_t color, bool bold)
    : TextField(static_cast<float>(width), static_cast<float>(height), std::move(text), std::move(font), size,
                color, bold) {}

// shared_from_this needs an existing shared_ptr owner, so this cannot run from the constructor or
// on a stack object.
void TextFieldGame::create(bool addToStage, platform::display::Sprite*) {
    auto self =
        std::dynamic_pointer_cast<IAppValue>(std::static_pointer_cast<TextFieldGame>(shared_from_this()));
    ApplicationFacade::getInstance().registerObject(self, addToStage);
}

void TextFieldGame::destroy(bool removeFromStage) {
    auto self =
        std::dynamic_pointer_cast<IAppValue>(std::static_pointer_cast<TextFieldGame>(shared_from_this()));
    ApplicationFacade::getInstance().removeObject(self, removeFromStage);
}
