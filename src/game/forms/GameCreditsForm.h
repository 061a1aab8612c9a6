#pragma once

#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

// The credits "credits": back to the main menu, and one link button each to the pages of the window and
// drawing library, its picture and text add-ons, and the physics engine (inert in a social-network
// canvas).
class GameCreditsForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameCreditsForm";
    static constexpr const char* RUNTIME_URL = "https://www.libsdl.org";
    static constexpr const char* DISPLAY_URL = "https://github.com/libsdl-org/SDL_ttf";
    static constexpr const char* PHYSICS_URL = "https://chipmunk-physics.net";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;

  protected:
    void formAction(const std::string& value) override;
};
