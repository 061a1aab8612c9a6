#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Connection.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

namespace platform {
class UnityAdsExtension;
}

// The Unity video-ad module (the add-ons' `unity3dads`): videos shown as interstitials. It takes its
// service under EXTENSION when it is created; without it the module stays inert and says nothing.
//
// Each shown video is answered exactly once: true when the service reports it watched to the end, false
// when it reports the video closed early or failed. A video that ends one way never answers another
// request.
class VelmoraUnity3dAdsModule : public VelmoraSingleton<VelmoraUnity3dAdsModule>,
                                public VelmoraServiceModule {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.Unity3dAds";
    using Handler = std::function<void(bool)>;

    explicit VelmoraUnity3dAdsModule(Token);

    // The service is there and runs on this device.
    bool isSupport() const;
    bool isVideoReady() const;
    // Hands the game id to the service on iOS and Android; an empty or missing id does nothing.
    void init(const std::optional<std::string>& gameId);
    // One video attempt: shown when one is ready (answered when it ends), else false at once.
    void showIntersitial(Handler handler = nullptr);

  private:
    struct Attempt;
    void finish(const std::shared_ptr<Attempt>& attempt, bool watched);

    std::shared_ptr<platform::UnityAdsExtension> service_;
    std::vector<std::shared_ptr<Attempt>> attempts_;
};
