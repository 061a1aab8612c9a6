#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "VelmoraGameFrameworkAddons.h"
#include "tavril/VelmoraEventBus.h"
#include "tavril/VelmoraGameFrameworkEvent.h"
#include "tavril/VelmoraSingleton.h"

namespace platform {
class LocalStore;
class Stage;
}  // namespace platform

class IDisplayLayer;
class VelmoraDevicesModule;

// The one object through which the game and the framework's modules reach the framework: its event bus
// (types in VelmoraGameFrameworkEvent), its store (music and sound switches, language), frame delays,
// logging, the single modules and the calls it passes through to the add-ons service.
//
// Created on first use of instance(); resetForTests() drops it (the add-ons and the modules have their own
// resets).
class VelmoraGameFramework : public VelmoraSingleton<VelmoraGameFramework> {
  public:
    static constexpr const char* SOUND = "sound";
    static constexpr const char* MUSIC = "music";
    // The store is named after the store name followed by this.
    static constexpr const char* STORE_SUFFIX = "_gameframework_v1.0";

    explicit VelmoraGameFramework(Token) {}

    // --- bus ------------------------------------------------------------------------------------------
    VelmoraEventBus& bus() { return bus_; }
    [[nodiscard]] platform::Connection addEventListener(
        const std::string& type, VelmoraEventBus::Listener listener,
        std::optional<VelmoraEventBus::Owner> owner = std::nullopt) {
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
    // Stores and writes at once. False (and an "Error" line under "system") when the write failed or the
    // store is not open yet; a failed write keeps the value for this run.
    bool setLocalStore(const std::string& name, nlohmann::json value);

    // --- timing ---------------------------------------------------------------------------------------
    // After that many display-layer frames (0 acts as 1); see VelmoraGameFrameworkAddons::delay.
    void delay(std::function<void()> function, std::uint32_t frames = 1,
               std::optional<VelmoraDelayDriver::Guard> guard = std::nullopt) {
        addons().delay(std::move(function), frames, std::move(guard));
    }
    // Seconds times the stage's frame rate (60 without a stage), rounded half up; 0 for negative times.
    std::uint32_t getFramesBySeconds(double seconds) const;

    // --- logging --------------------------------------------------------------------------------------
    // Under "system", the values handed over as one list: several values come out joined by commas.
    void log(const std::vector<nlohmann::json>& values);

    // --- accessors ------------------------------------------------------------------------------------
    platform::Stage* stage() const { return stage_; }
    void setStage(platform::Stage* stage) { stage_ = stage; }
    bool debug() const { return bDebug_; }
    void setDebug(bool debug) { bDebug_ = debug; }
    IDisplayLayer* tavril() const { return addons().tavril(); }
    const ViewRectangle& resolution() const { return addons().resolution(); }
    void setResolution(const ViewRectangle& r) { addons().setResolution(r); }
    VelmoraDevicesModule& devices();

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

    platform::Stage* stage_ = nullptr;
    bool bDebug_ = false;
    std::string stAppleId_;
    VelmoraEventBus bus_;
    std::shared_ptr<platform::LocalStore> so_;
    std::string storeFullName_;
};
