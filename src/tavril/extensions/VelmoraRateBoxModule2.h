#pragma once

#include <memory>
#include <optional>

#include "platform/base/Connection.h"
#include "platform/base/Lifetime.h"
#include "platform/extensions/RatePromptExtension.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// The rate prompt. It counts the launches on which the prompt service is present in the add-ons store
// ("opened") and makes the prompt available from the third; the player's answer sets the count back
// (-1000 after rating or declining, -3 after "not now"). "Don't Ask Again" is also kept for good
// ("ratebox_never"), so the box never comes back once the player declined, not even after the count has
// climbed past the threshold again.
//
// rate() shows the box when it is available; rate(true) (the settings screen's stars) shows it whenever
// the service started, configuring it first when this launch had not.
class VelmoraRateBoxModule2 : public VelmoraSingleton<VelmoraRateBoxModule2>, public VelmoraServiceModule {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.RateBox";
    static constexpr const char* OPENED = "opened";
    static constexpr const char* NEVER = "ratebox_never";
    static constexpr int THRESHOLD = 3;
    static constexpr int AFTER_RATE = -1000;
    static constexpr int AFTER_REMIND = -3;

    explicit VelmoraRateBoxModule2(Token);
    ~VelmoraRateBoxModule2() override;

    void ini();
    void rate(bool hard = false);

    bool available() const { return available_; }
    bool inited() const { return inited_; }
    // The launch count as last read or written.
    std::optional<int> opened() const { return opened_; }

  private:
    void configure();
    void onAnswer(platform::RatePromptExtension::Answer answer);
    bool declinedForGood() const;

    std::shared_ptr<platform::RatePromptExtension> service_;
    bool available_ = false;
    bool inited_ = false;
    bool configured_ = false;
    std::optional<int> opened_;
    platform::Connection answers_;
    platform::Lifetime life_;
};
