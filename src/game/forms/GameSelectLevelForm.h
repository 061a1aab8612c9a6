#pragma once

#include <memory>

#include "platform/base/Connection.h"
#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

class GameSelectLevelEngine;

// The level grid of the current pack (the forms select_level_1 to select_level_3): its stars won out of
// its stars to win, one item per level with its stars and best time, refreshed whenever a screen closes.
// Choosing a level opens it.
class GameSelectLevelForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameSelectLevelForm";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;
    ~GameSelectLevelForm() override;

    const std::shared_ptr<GameSelectLevelEngine>& engine() const { return engine_; }

  protected:
    void formOpened() override;
    void formClosed() override;
    void formAction(const std::string& value) override;

  private:
    std::shared_ptr<GameSelectLevelEngine> engine_;
    platform::Connection formClose_;
    platform::Connection selectLevel_;
};
