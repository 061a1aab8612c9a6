#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Connection.h"
#include "platform/base/Lifetime.h"
#include "platform/extensions/GameCenterExtension.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

namespace platform::display {
class Sprite;
}
class VelmoraBusySprite;

// Game Center leaderboards and achievements. ini() finds the service, turns achievement banners on,
// signs the local player in and subscribes to the service's results; every outcome is announced on the
// module as one of the "gamecenter_*" events of VelmoraGameFrameworkAddonsEvents (no data).
//
// A report made while nobody is signed in fails at once when its without-login flag is set, else it
// waits in a queue; the first queued report starts a login, and any login result replays the queue
// (each replayed call carries the flag, so it is sent or fails, but never waits again).
//
// Without the service (the desktop build), or before ini(), every operation ends at once with its
// failure event (a view with its closed event), before the call returns.
class VelmoraGameCenterModule : public VelmoraSingleton<VelmoraGameCenterModule>,
                                public VelmoraServiceModule {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.GameCenter";
    using Target = std::shared_ptr<platform::display::Sprite>;

    explicit VelmoraGameCenterModule(Token);
    ~VelmoraGameCenterModule() override;

    void ini();
    bool isUserAuthenticated() const;

    // The target receives the busy overlay (null: the display layer's stage).
    void showAchievements(const Target& target = nullptr);
    void showLeaderBoard(const std::string& board, const Target& target = nullptr);
    void takeAchievement(const std::string& name, double value, const Target& target = nullptr,
                         bool withOutLogin = false);
    void resetAchievements(const Target& target = nullptr, bool withOutLogin = false);
    void submitScoreToLeaderBoard(const std::string& board, double score, const Target& target = nullptr,
                                  bool withOutLogin = false);

    // A score as Game Center takes it: the fraction cut toward zero, wrapped at 32 bits; not a number and
    // the infinities give 0.
    static std::int32_t toInt32(double score);

    // Reports waiting for a login (0 when no queue exists).
    std::size_t queued() const { return stack_ ? stack_->size() : 0; }
    bool busyShown() const { return busy_ != nullptr; }

  private:
    bool available() const;
    void login();
    void iniEvents();
    void iniBusyForm(const Target& target);
    void disposeBusyForm();
    void addToStack(std::function<void()> call);
    void checkSteck();
    void onResult(const platform::GameCenterExtension::ResultEvent& event);
    void onAuthFailed(const std::string& type);
    void finish(const std::string& type, const char* event, bool removeBusy);

    std::shared_ptr<platform::GameCenterExtension> service_;
    std::optional<std::vector<std::function<void()>>> stack_;
    std::shared_ptr<VelmoraBusySprite> busy_;
    platform::Connection results_;
    platform::Lifetime life_;
};
