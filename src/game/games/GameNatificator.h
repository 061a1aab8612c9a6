#pragma once

#include <optional>
#include <string>

#include "platform/base/Connection.h"
#include "platform/base/Lifetime.h"
#include "tavril/VelmoraSingleton.h"

// The return reminder. When the app goes to the background it asks the publisher's web API to send this
// device one push message ("push-01" in the current language) 24 hours later; when the app comes back it
// clears the icon's badge and cancels every reminder still pending for the device. Without a push
// registration id nothing is sent.
//
// It also keeps the frame rate and the device's idle mode across the two states: 60 frames per second and
// kept awake in the foreground; 0 frames per second and the normal idle mode in the background, at once
// without an id, else once the scheduling request has ended (it always ends: the web API client has a
// time limit) and only if the app is still in the background. A return while the scheduling request is
// under way cancels once that request has ended, so the cancel cannot overtake it.
//
// The progress engine makes it first thing in its construction; it listens to the add-ons'
// "tavril_diactive" and "tavril_active" after the main class does. Its settings (the application hash id
// and the sender ids) come from the package's services file.
class GameNatificator : public VelmoraSingleton<GameNatificator> {
  public:
    static inline double currentFrameRate = 60;
    static constexpr double REMINDER_DELAY_MS = 86400000;
    static constexpr bool SANDBOX_MODE = true;

    enum class State { Foreground, Leaving, Background };

    explicit GameNatificator(Token);
    ~GameNatificator();

    State state() const { return state_; }

  private:
    void handlerTavrilDiactivate();
    void handlerTavrilActivate();
    void onRegistered(const std::string& id);
    void cancelAll(const std::string& id);
    void applyForeground();
    void applyBackground();
    void setKeepAwake(bool on, bool traceFailure);
    std::optional<std::string> regId() const;

    std::string appHashId_;
    std::string senderAnd_;
    std::string senderIos_;
    State state_ = State::Foreground;
    bool scheduling_ = false;  // a scheduling request is under way
    bool cancelAfterSchedule_ = false;
    platform::Connection diactivate_;
    platform::Connection activate_;
    platform::Lifetime life_;
};
