/*
 * Declares the access point through which game code reaches the add-ons' service modules, the
 * more-games screen and the current language. Module types are only named here, so including this
 * header does not pull in theirs. Code that calls a method on a returned module must include that
 * module's own header.
 */
#pragma once

#include <memory>
#include <string>

// Forward declarations suffice because the class uses these types only as references or inside a
// shared_ptr.
class IVelmoraFaceBookInterface;
class VelmoraAdobeIAdsModule;
class VelmoraApiConnector;
class VelmoraDevicesModule;
class VelmoraGCMModule;
class VelmoraGameCenterModule;
class VelmoraGameFrameworkAddonsPlatform;
class VelmoraGoogleGameServiceModule;
class VelmoraIAdsModule;
class VelmoraInterstitialModule;
class VelmoraMoreGamesSprite;
class VelmoraMyAdMobModule;
class VelmoraNotificationModule;
class VelmoraRateBoxModule2;
class VelmoraSocialModule;
class VelmoraTraceModule;
class VelmoraUnity3dAdsModule;
class VelmoraVibrationModule;

// The service modules the add-ons hand out, the more-games screen and the phrase dictionary's language.
class VelmoraGameFrameworkAddonsModules {
  public:
    explicit VelmoraGameFrameworkAddonsModules(const VelmoraGameFrameworkAddonsPlatform& platform);

    VelmoraSocialModule& social();
    VelmoraVibrationModule& vibration();
    VelmoraNotificationModule& notifications();
    VelmoraGameCenterModule& gamecenter();
    VelmoraGoogleGameServiceModule& google_game_service();
    VelmoraTraceModule& trace_module();
    VelmoraAdobeIAdsModule& iads();
    VelmoraGCMModule& gcm();
    VelmoraIAdsModule& iadsadobe();
    VelmoraMyAdMobModule& myadmob();
    VelmoraUnity3dAdsModule& unity3dads();
    VelmoraApiConnector& apiConnector();
    VelmoraInterstitialModule& interstitial();
    VelmoraRateBoxModule2& ratebox();
    // The device connector when isAir(), else the web connector.
    IVelmoraFaceBookInterface& facebook();
    VelmoraDevicesModule& devices();
    std::shared_ptr<VelmoraMoreGamesSprite> getMoreGamesForm(bool landscape);

    const std::string& language() const;
    void setLanguage(const std::string& code);

  private:
    // Read by facebook() alone. Being a reference, it must stay valid for this object's lifetime,
    // and it rules out copy assignment.
    const VelmoraGameFrameworkAddonsPlatform& platform_;
};
