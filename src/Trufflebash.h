#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Lifetime.h"
#include "platform/base/Signal.h"
#include "tavril/language/VelmoraGameFrameworkMultilanguageWord.h"

namespace platform {
class NativeStage;
}
namespace pugi {
class xml_document;
}
class AssetError;
class VelmoraGameFrameworkEvent;

// The main class: it configures the framework for this game and starts it (design size 768 by 1364, the
// store "full", the preroll picture, the descriptor and the forms XML, the game's depositaries, gates and
// screens, the fitting mode), starts the progress engine with the packs XML and registers the game's words.
// Afterwards it sets 60 frames per second at "framework_ini", drops the frame rate to 0 while the app is
// in the background and brings it back on return, and pauses the tweens meanwhile. When the GPU display
// layer fails, the web build shows the error picture "AssetError" whose button leads to the portal.
class Trufflebash {
  public:
    // The data files the program carries, in the package's data folder.
    static constexpr const char* FORMS_XML = "data/forms.xml";
    static constexpr const char* PACKS_XML = "data/packs.xml";
    static constexpr const char* APPLICATION_XML = "data/application.xml";
    static constexpr const char* PREROLL = "preroll/preroll.png";

    explicit Trufflebash(platform::NativeStage& stage);
    ~Trufflebash();
    Trufflebash(const Trufflebash&) = delete;
    Trufflebash& operator=(const Trufflebash&) = delete;

    // Runs once, when the entry class has made the object.
    void ini();

    // "all" when the longer side is more than 1363/768 times the shorter one, else "no_border"; a side of
    // 0 (a minimised window) counts as the design size.
    static std::string fittingMode(double width, double height);
    // The game's words, in the order they are registered.
    static std::vector<VelmoraGameFrameworkMultilanguageWord> words();

    bool debug() const { return debug_; }
    // The frame rate kept while the app is in the background (none before the first time).
    std::optional<double> curFR() const { return curFR_; }

  private:
    void handlerFrameworkIni();
    void handlerDiactive();
    void handlerActive();
    void handlerContextError();

    platform::NativeStage& stage_;
    bool debug_ = false;
    std::optional<double> curFR_;
    // The error picture, once the GPU display layer has failed.
    std::shared_ptr<AssetError> assetError_;
    std::shared_ptr<const pugi::xml_document> formsXml_;
    std::shared_ptr<const pugi::xml_document> packsXml_;
    std::shared_ptr<const pugi::xml_document> appXml_;
    bool started_ = false;
    platform::Connection frameworkIni_;
    std::vector<platform::Connection> listeners_;
    platform::Lifetime life_;
};
