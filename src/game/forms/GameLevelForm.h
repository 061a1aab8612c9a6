#pragma once

#include <memory>
#include <string>

#include "controller/IGameLevelHost.h"
#include "platform/base/Connection.h"
#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

class GameArea;
class GameHelp;

// The level screen "level": it hosts the play field of the progress engine's current pack and level, with
// the pack's background, the level label ("1-1") and the count of bonus stars picked up, and its buttons
// back to the level grid, replay, help and walkthrough.
//
// It keeps the level's start time on the environment's clock. Play pauses while a pop-up is open over the
// screen (the help button pauses before it opens the help) and resumes when the last one has closed; the
// start time moves forward by every paused span, so the level time leaves it out. Pausing twice or
// resuming without a pause changes nothing.
//
// Back and replay tear the level down and pause it only once their screen request was taken, so a refused
// request leaves the level playing. Leaving the screen ends the play field's run (the frame clock stops
// and a pending result is dropped), so no result of this level reaches another screen.
//
// As the play field's host it forwards the level's result to the progress engine, which opens "complete"
// or "lost".
class GameLevelForm : public VelmoraGameFrameworkAbstractForm, public IGameLevelHost {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameLevelForm";
    // It takes no parameter list; the form manager's one is ignored.
    GameLevelForm(Layer layer, Entry entry, const OptionalFormParams& params);
    GameLevelForm(Layer layer, Entry entry);
    ~GameLevelForm() override;

    // The level's start in milliseconds of the environment's clock, moved forward by every pause.
    double nStartTime() const { return nStartTime_; }
    // True pauses play, false resumes it.
    void pause(bool value);
    bool paused() const { return paused_; }

    // IGameLevelHost
    double levelStartTimeMs() const override { return nStartTime_; }
    // Shows the count on "amount_txt" (nothing when the layout lacks it).
    void setStars(unsigned stars) override;
    void completeLevel(bool win, double levelTimeMs, unsigned stars) override;

    const std::shared_ptr<GameArea>& gameArea() const { return gameArea_; }
    const std::shared_ptr<platform::display::Image>& background() const { return bg_; }

  protected:
    void formCreated() override;
    void formClosed() override;
    void formAction(const std::string& value) override;

  private:
    void buildLevel();
    void showBackground();
    // Asks for a screen; once it was taken (and this screen still stands) the level is torn down and paused.
    void leaveTo(const std::string& form);
    void openHelp();
    static double now();

    double nStartTime_ = 0;
    double nStartTimeFoo_ = 0;
    bool paused_ = false;
    std::shared_ptr<platform::display::TextField> amountStars_;
    std::shared_ptr<platform::display::TextField> freeTxt_;
    std::shared_ptr<platform::display::Image> bg_;
    std::unique_ptr<GameHelp> help_;
    std::shared_ptr<GameArea> gameArea_;
    platform::Connection formOpen_;
    platform::Connection formClose_;
};
