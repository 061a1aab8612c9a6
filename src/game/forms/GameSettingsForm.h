#pragma once

#include <memory>
#include <vector>

#include "platform/base/Connection.h"
#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"

class VelmoraGameToggleSwitche2;

// The settings pop-up "settings": music and sound switches (kept by the framework), the language button
// (ENG, UKR, RUS in turn), the version, and five rating stars: touching previews a rating, lifting gives
// it; a rating of 4 or 5 also leads to the store's rating (the portal's game page on the web).
class GameSettingsForm : public VelmoraGameFrameworkAbstractForm {
  public:
    static constexpr const char* CLASS_NAME = "com.quorvex.game.forms.GameSettingsForm";
    using VelmoraGameFrameworkAbstractForm::VelmoraGameFrameworkAbstractForm;
    ~GameSettingsForm() override;

    const std::shared_ptr<VelmoraGameToggleSwitche2>& musicSwitch() const { return music_; }
    const std::shared_ptr<VelmoraGameToggleSwitche2>& soundSwitch() const { return sound_; }
    // Star k (1 to 5) lit for a rating r (0: the saved rating).
    void showRating(std::uint32_t rating);

  protected:
    void formOpened() override;
    void formClosed() override;
    void formAction(const std::string& value) override;

  private:
    std::shared_ptr<VelmoraGameToggleSwitche2> makeSwitch(const char* marker, bool selected, bool music);
    void onStarTouch(platform::display::Event& event);
    void giveRating(std::uint32_t rating);
    void showLanguage();
    void showVersion();

    std::shared_ptr<VelmoraGameToggleSwitche2> music_;
    std::shared_ptr<VelmoraGameToggleSwitche2> sound_;
    std::shared_ptr<platform::display::Button> language_;
    std::vector<std::shared_ptr<platform::display::MovieClip>> stars_;
    std::vector<platform::Connection> listeners_;
};
