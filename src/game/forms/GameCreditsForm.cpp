/*
 * Turns the credits buttons into screen and page requests; back is handled before the canvas test,
 * so it still works where the links do nothing.
 */
#include "game/forms/GameCreditsForm.h"

#include "game/forms/GameFormTools.h"
#include "game/forms/GameRoutes.h"
#include "tavril/VelmoraGameFramework.h"

void GameCreditsForm::formAction(const std::string& value) {
    if (value == "back_btn") {
        VelmoraGameFramework::instance().goToForm("main_menu");
        return;
    }
    if (GameFormTools::canvas())
        return;
    if (value == "link1_btn")
        GameRoutes::open(RUNTIME_URL);
    else if (value == "link2_btn")
        GameRoutes::open(DISPLAY_URL);
    else if (value == "link3_btn")
        GameRoutes::open(PHYSICS_URL);
}
