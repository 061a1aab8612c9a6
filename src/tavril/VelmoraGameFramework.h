#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "VelmoraGameFrameworkAddons.h"
#include "platform/base/Lifetime.h"
#include "platform/base/Signal.h"
#include "platform/runtime/StoreValueKind.h"
#include "tavril/VelmoraEventBus.h"
#include "tavril/VelmoraGameFrameworkEvent.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/depositary/VelmoraDepositaryType.h"
#include "tavril/forms/FormParams.h"
#include "tavril/forms/VelmoraGameFrameworkFormManager.h"
#include "tavril/gate/VelmoraGameFrameworkGatesManager.h"

namespace platform {
class LocalStore;
class NativeStage;
}  // namespace platform
namespace platform::display {
class Sprite;
class Stage;
}  // namespace platform::display

class IDisplayLayer;
class VelmoraDevicesModule;
class VelmoraGameFrameworkContainer;
class VelmoraGameFrameworkDepositaryManager;
class VelmoraGameFrameworkLocalisation;
class VelmoraGameFrameworkMusic;
class VelmoraGameFrameworkSound;

// The one object through which the game and the framework's modules reach the framework: its event bus
// (types in VelmoraGameFrameworkEvent), its store (music and sound switches, language), frame delays,
// logging, the single modules and the calls it passes through to the add-ons service.
//
// Created on first use of instance(); resetForTests() drops it (the add-ons and the modules have their own
// resets).
//
// Start-up: the main class calls ini once. The chain then opens the store, starts the add-ons, makes the
// GPU display layer (through the factory the application installed) and registers the gates and the
// screen classes. At the layer's first GPU context the root container makes the screen and transition
// layers; the form and gates managers get them and the depositaries load one after another. When every
// depositary is loaded and the form manager is ready, the preroll goes, "framework_ini" is announced and
// the start screen opens.
class VelmoraGameFramework : public VelmoraSingleton<VelmoraGameFramework> {
  public:
    // The GPU display layer as the application makes it: the layer the add-ons and modules see, the scene
    // graph's stage the root container goes on, the GPU surface's events (raised from the main loop, each
    // context after the layer was made) and the layer's switches.
    struct Tavril {
        std::shared_ptr<IDisplayLayer> layer;
        std::shared_ptr<platform::display::Stage> stage;
        platform::Signal<>* contextCreated = nullptr;
        platform::Signal<>* contextError = nullptr;
        std::function<void(bool)> setSkipUnchangedFrames;
        std::function<void(bool)> setShowStats;
    };
    using TavrilFactory = std::function<Tavril()>;

    // A screen class: the qualified name the forms XML's `class` holds, and how to make one.
    struct FormClass {
        std::string qualifiedName;
        VelmoraGameFrameworkFormManager::FormFactory create;
        // The class T (constructed as T(layer, entry, params)) under its CLASS_NAME.
        template <class T>
        static FormClass of() {
            return {T::CLASS_NAME,
                    [](VelmoraGameFrameworkFormManager::Layer layer,
                       VelmoraGameFrameworkFormManager::Entry entry, const OptionalFormParams& params) {
                        return std::make_shared<T>(std::move(layer), std::move(entry), params);
                    }};
        }
    };

    static constexpr const char* SOUND = "sound";
    static constexpr const char* MUSIC = "music";
    // The store is named after the store name followed by this.
    static constexpr const char* STORE_SUFFIX = "_gameframework_v1.0";

    explicit VelmoraGameFramework(Token);
    ~VelmoraGameFramework();

    // --- start-up -------------------------------------------------------------------------------------
    // How the GPU display layer is made (the application installs it before the main class starts).
    void setTavrilFactory(TavrilFactory factory) { tavrilFactory_ = std::move(factory); }

    // The start-up chain, called once by the main class: the stage, the store name, the preroll picture
    // and the preroll border picture (package paths or nothing), the application descriptor, the forms
    // XML, the depositary classes, the gate classes and the screen classes (each in order), the advert
    // position, the debug flag and the fitting mode ("all" or "no_border"). Without a stage it logs
    // "Error VelmoraGameFramework: stage is not defined" and stops. The program is always loaded here, so
    // the start-up proper has run when ini returns: the store is open and the add-ons are started.
    void ini(platform::NativeStage* stage, const std::string& appleId, std::optional<std::string> doPreroll,
             std::optional<std::string> doPrerollBorder, std::shared_ptr<const pugi::xml_document> appXml,
             std::shared_ptr<const pugi::xml_document> formXml,
             std::vector<VelmoraDepositaryType> depositaries,
             std::vector<VelmoraGameFrameworkGatesManager::GateClass> gates, std::vector<FormClass> forms,
             std::uint32_t adsPos = 0, bool debug = false, const std::string& scale = "all");
    // Whether the start-up proper has run.
    bool started() const { return started_; }
    // Whether "framework_ini" has been announced.
    bool ready() const { return ready_; }

    // --- screens --------------------------------------------------------------------------------------
    // Asks the form manager for a screen; true when the request was taken. The delay is passed on and not
    // used.
    bool goToForm(const std::string& name, OptionalFormParams params, double delay = 0);
    bool goToForm(const std::string& name);
    // The screen layer and the transition layer, once the root container made them.
    std::shared_ptr<platform::display::Sprite> formContainer() const { return spFormContainer_; }
    std::shared_ptr<platform::display::Sprite> gateContainer() const { return spGateContainer_; }
    // The GPU layer's root, once made.
    std::shared_ptr<VelmoraGameFrameworkContainer> root() const { return root_; }
    const Tavril& tavrilParts() const { return tavrilParts_; }

    // --- bus ------------------------------------------------------------------------------------------
    VelmoraEventBus& bus() { return bus_; }
    [[nodiscard]] platform::Connection addEventListener(const std::string& type,
                                                        VelmoraEventBus::Listener listener,
                                                        VelmoraEventBus::Owner owner = {}) {
        return bus_.addEventListener(type, std::move(listener), std::move(owner));
    }
    void removeEventListener(platform::Connection& connection) { bus_.removeEventListener(connection); }
    bool hasEventListener(const std::string& type) const { return bus_.hasEventListener(type); }
    void dispatchEvent(const VelmoraGameFrameworkEvent& event) { bus_.dispatchEvent(event); }
    void dispatchEventWith(const std::string& type, bool bubbles = false,
                           std::optional<VelmoraGameFrameworkEvent::Data> data = std::nullopt) {
        bus_.dispatchEventWith(type, bubbles, std::move(data));
    }

    // --- store ----------------------------------------------------------------------------------------
    // The store name given at start-up (also handed to the add-ons).
    const std::string& storeName() const { return stAppleId_; }
    void setStoreName(std::string name) { stAppleId_ = std::move(name); }
    // Opens "<store name>_gameframework_v1.0" in the environment's data folder.
    void openStore();
    bool storeOpen() const { return so_ != nullptr; }
    // The stored value with its type, or nothing (also while the store is not open).
    std::optional<nlohmann::json> getLocalStore(const std::string& name) const;
    // The stored value when it is of `kind`; a value of another kind gives nothing and the store's file
    // is kept aside before the reader's default replaces it.
    std::optional<nlohmann::json> getLocalStore(const std::string& name, platform::StoreValueKind kind) const;
    // Stores and writes at once. False (and an "Error" line under "system") when the write failed or the
    // store is not open yet; a failed write keeps the value for this run.
    bool setLocalStore(const std::string& name, nlohmann::json value);

    // --- timing ---------------------------------------------------------------------------------------
    // After that many display-layer frames (0 acts as 1); see VelmoraGameFrameworkAddons::delay.
    void delay(std::function<void()> function, std::uint32_t frames = 1,
               VelmoraDelayDriver::Guard guard = {}) {
        addons().delay(std::move(function), frames, std::move(guard));
    }
    // Seconds times the stage's frame rate (60 without a stage), rounded half up; 0 for negative times.
    std::uint32_t getFramesBySeconds(double seconds) const;

    // --- logging --------------------------------------------------------------------------------------
    // Under "system", the values handed over as one list: several values come out joined by commas.
    void log(const std::vector<nlohmann::json>& values);

    // --- accessors ------------------------------------------------------------------------------------
    platform::NativeStage* stage() const { return stage_; }
    void setStage(platform::NativeStage* stage) { stage_ = stage; }
    bool debug() const { return bDebug_; }
    void setDebug(bool debug) { bDebug_ = debug; }
    IDisplayLayer* tavril() const { return addons().tavril(); }
    const ViewRectangle& resolution() const { return addons().resolution(); }
    void setResolution(const ViewRectangle& r) { addons().setResolution(r); }
    VelmoraDevicesModule& devices();
    VelmoraGameFrameworkDepositaryManager& depositary();
    VelmoraGameFrameworkMusic& music();
    VelmoraGameFrameworkSound& sound();
    VelmoraGameFrameworkLocalisation& localisation();

    // --- passed through to the add-ons ----------------------------------------------------------------
    bool isAir() const { return addons().isAir(); }
    bool isFlashPlayer() const { return addons().isFlashPlayer(); }
    bool isBrowser() const { return addons().isBrowser(); }
    bool isIOs(bool hard = true) const { return addons().isIOs(hard); }
    bool isAndroid(bool hard = true) const { return addons().isAndroid(hard); }
    std::string getAppProperty(const std::string& name) const { return addons().getAppProperty(name); }
    bool portrait() const { return addons().portrait(); }
    bool landscape() const { return addons().landscape(); }
    bool iPad() { return addons().iPad(); }
    ViewRectangle viewPort() { return addons().viewPort(); }
    ViewRectangle viewPortFillScreen() { return addons().viewPortFillScreen(); }
    ViewRectangle viewPortStage() { return addons().viewPortStage(); }
    std::string getPathByScale(std::string path) const { return addons().getPathByScale(std::move(path)); }
    std::shared_ptr<const pugi::xml_document> getAtlasXMLbyScale(
        std::shared_ptr<const pugi::xml_document> xml) const {
        return addons().getAtlasXMLbyScale(std::move(xml));
    }
    void asyncLoadImage(const std::string& path, VelmoraGameFrameworkAddons::ImageDone callback) {
        addons().asyncLoadImage(path, std::move(callback));
    }
    void asyncLoadAtf(const std::string& path, VelmoraGameFrameworkAddons::BytesDone callback) {
        addons().asyncLoadAtf(path, std::move(callback));
    }
    void asynLoadXML(const std::string& path, VelmoraGameFrameworkAddons::XmlDone callback) {
        addons().asynLoadXML(path, std::move(callback));
    }
    void trackEvent(const std::string& action) { addons().trackEvent(action); }

  private:
    static VelmoraGameFrameworkAddons& addons() { return VelmoraGameFrameworkAddons::instance(); }
    void startUp();
    void makeRoot();
    void handlerFormContainersReady(const VelmoraGameFrameworkEvent& event);
    void handlerFormManageReady();
    void handlerActive(bool active);

    TavrilFactory tavrilFactory_;
    Tavril tavrilParts_;
    std::shared_ptr<VelmoraGameFrameworkContainer> root_;
    std::shared_ptr<const pugi::xml_document> xmlForm_;
    std::shared_ptr<const pugi::xml_document> xmlApp_;
    std::vector<VelmoraDepositaryType> arrDepositary_;
    std::vector<VelmoraGameFrameworkGatesManager::GateClass> arrGates_;
    std::shared_ptr<platform::display::Sprite> spFormContainer_;
    std::shared_ptr<platform::display::Sprite> spGateContainer_;
    std::optional<std::string> doPreroll_;
    std::optional<std::string> doPrerollBorder_;
    std::uint32_t nAdsPos_ = 0;
    std::string stScale_ = "all";
    bool iniCalled_ = false;
    bool started_ = false;
    bool ready_ = false;
    platform::Connection containersReady_;
    platform::Connection formManagerReady_;
    platform::Connection depositaryReady_;
    platform::Connection depositaryProgress_;
    platform::Connection rootOnContext_;
    std::vector<platform::Connection> standing_;
    platform::Lifetime life_;

    platform::NativeStage* stage_ = nullptr;
    bool bDebug_ = false;
    std::string stAppleId_;
    VelmoraEventBus bus_;
    std::shared_ptr<platform::LocalStore> so_;
    std::string storeFullName_;
};
