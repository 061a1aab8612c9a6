#pragma once

#include <memory>
#include <string>

#include "platform/base/Connection.h"
#include "platform/base/Lifetime.h"
#include "platform/extensions/PlayGamesExtension.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

class VelmoraBusySprite;

// The Android game service: starts the service, lets it sign the player in (silently when it can, else
// through its own window), submits scores, unlocks achievements and opens the service's windows. It keeps
// no queue: a score or medal while signed out is dropped. Its messages go to the plain debug output.
//
// Creating it runs init(); the add-ons' ready step runs init() once more. A second init() starts the
// service again but adds no second handler, so each result is handled once.
class VelmoraGoogleGameServiceModule : public VelmoraSingleton<VelmoraGoogleGameServiceModule>,
                                       public VelmoraServiceModule {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.GoogleGameService";

    explicit VelmoraGoogleGameServiceModule(Token);
    ~VelmoraGoogleGameServiceModule() override;

    void init();
    bool isLogined() const;
    void showAchievements();
    void showLeaderboard(const std::string& id);
    void submitScoreToLeaderBoard(const std::string& id, double score);
    void takeAchievement(const std::string& id);

    // The label "onInit result = " names a start-up result by.
    static const char* resultLabel(platform::PlayGamesExtension::StartResult result);

  private:
    void onStartResult(platform::PlayGamesExtension::StartResult result);
    void onOutcome(const platform::PlayGamesExtension::OutcomeEvent& event);
    void disposeBusyForm();
    template <typename F>
    void guardedCall(F&& fn);

    std::shared_ptr<platform::PlayGamesExtension> service_;
    std::shared_ptr<VelmoraBusySprite> busy_;
    platform::Connection startResults_;
    platform::Connection outcomes_;
    platform::Lifetime life_;
};
