/*
 * Drives the start-up chain and passes later calls on to the single modules. ini() stores its
 * arguments and runs startUp(), which opens the store, starts the add-ons, connects the listeners
 * and only then makes the display layer. From there events carry control: a GPU context leads to
 * makeRoot(), ready containers to the managers and depositaries, and a ready form manager to
 * "framework_ini" and the first screen. Connections held as members decide how long each step
 * listens, and flags keep the steps from running twice.
 */
#include "tavril/VelmoraGameFramework.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "VelmoraGameFrameworkAddonsEvents.h"
#include "platform/display/Stage.h"
#include "platform/runtime/LocalStore.h"
#include "platform/runtime/NativeStage.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/VelmoraGameFrameworkContainer.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/extensions/VelmoraDevicesModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/forms/FormEnvironment.h"
#include "tavril/language/VelmoraGameFrameworkLocalisation.h"
#include "tavril/media/VelmoraGameFrameworkMusic.h"
#include "tavril/media/VelmoraGameFrameworkSound.h"

namespace {

// The localisation sits below the framework: it reaches the framework's store, log and bus through these.
const bool localisationBound = [] {
    // The callbacks look up instance() when they are called, so binding during static
    // initialisation creates no framework object.
    VelmoraGameFrameworkLocalisation::bind(VelmoraGameFrameworkLocalisation::Host{
        [] {
            // A stored value that is not a text is kept aside by the store and reads as none.
            auto stored = VelmoraGameFramework::instance().getLocalStore(
                VelmoraGameFrameworkLocalisation::STORE_KEY, platform::StoreValueKind::Text);
            return stored && stored->is_string() ? std::optional<std::string>(stored->get<std::string>())
                                                 : std::nullopt;
        },
        [](const std::string& language) {
            VelmoraGameFramework::instance().setLocalStore(VelmoraGameFrameworkLocalisation::STORE_KEY,
                                                           language);
        },
        [](const std::optional<std::string>& code, const std::string& language) {
            // A missing code is logged as a JSON null, so the line keeps its three entries and the
            // language stays in third place.
            VelmoraGameFramework::instance().log(
                {"LANGUAGE", code ? nlohmann::json(*code) : nlohmann::json(), language});
        },
        [] {
            VelmoraGameFramework::instance().dispatchEventWith(
                VelmoraGameFrameworkEvent::FRAMEWORK_CHANGE_LANGUAGE);
        }});
    return true;
}();

}  // namespace

VelmoraGameFramework::VelmoraGameFramework(Token) {
    (void)localisationBound;
}

VelmoraGameFramework::~VelmoraGameFramework() = default;

void VelmoraGameFramework::openStore() {
    // Uses the store name as it stands now: "game" gives "game_gameframework_v1.0". A
    // setStoreName() made afterwards changes the open store only when this method runs again.
    storeFullName_ = stAppleId_ + STORE_SUFFIX;
    so_ = platform::LocalStore::open(VelmoraEnvironment::current().dataDir, storeFullName_);
}

std::optional<nlohmann::json> VelmoraGameFramework::getLocalStore(const std::string& name) const {
    if (!so_)
        return std::nullopt;
    return so_->get(name);
}

std::optional<nlohmann::json> VelmoraGameFramework::getLocalStore(const std::string& name,
                                                                  platform::StoreValueKind kind) const {
    if (!so_)
        return std::nullopt;
    return so_->get(name, kind);
}

bool VelmoraGameFramework::setLocalStore(const std::string& name, nlohmann::json value) {
    auto& trace = VelmoraTraceModule::instance();
    if (!so_) {
        trace.log({"Error VelmoraGameFramework: the store is not open, '" + name + "' is not saved"});
        return false;
    }
    if (!so_->set(name, std::move(value))) {
        trace.log({"Error VelmoraGameFramework: store '" + storeFullName_ + "' could not be written, '" +
                   name + "' is not saved"});
        return false;
    }
    return true;
}

std::uint32_t VelmoraGameFramework::getFramesBySeconds(double seconds) const {
    const double rate = stage_ ? stage_->frameRate() : 60.0;
    // Adding 0.5 before the floor rounds to the nearest frame: at 60 frames a second, 0.025 s is
    // 1.5 frames and gives 2, while 0.005 s is 0.3 frames and gives 0.
    const double frames = std::floor(seconds * rate + 0.5);
    // Written as a negated test because every comparison with a NaN is false; `frames <= 0` would
    // let it through to the cast below.
    if (!(frames > 0))
        return 0;  // negative, zero or not a number
    // The largest 32-bit value. Converting a larger double, or infinity, to the integer type is
    // undefined, so such times are capped here.
    if (frames >= 4294967295.0)
        return 4294967295u;
    return static_cast<std::uint32_t>(frames);
}

void VelmoraGameFramework::log(const std::vector<nlohmann::json>& values) {
    VelmoraTraceModule::instance().log(VelmoraTraceModule::SYSTEM, {nlohmann::json(values)});
}

// This and the accessors below look their module up on each call and keep no reference to it, so a
// module that was reset is not reached through a stale one.
VelmoraDevicesModule& VelmoraGameFramework::devices() {
    return VelmoraDevicesModule::instance();
}

VelmoraGameFrameworkDepositaryManager& VelmoraGameFramework::depositary() {
    return VelmoraGameFrameworkDepositaryManager::instance();
}

VelmoraGameFrameworkMusic& VelmoraGameFramework::music() {
    return VelmoraGameFrameworkMusic::instance();
}

VelmoraGameFrameworkSound& VelmoraGameFramework::sound() {
    return VelmoraGameFrameworkSound::instance();
}

VelmoraGameFrameworkLocalisation& VelmoraGameFramework::localisation() {
    return VelmoraGameFrameworkLocalisation::instance();
}

bool VelmoraGameFramework::goToForm(const std::string& name) {
    return goToForm(name, std::nullopt);
}

bool VelmoraGameFramework::goToForm(const std::string& name, OptionalFormParams params, double delay) {
    return VelmoraGameFrameworkFormManager::instance().go(name, std::move(params), delay);
}

// --- start-up chain -----------------------------------------------------------------------------------

void VelmoraGameFramework::ini(
    platform::NativeStage* stage, const std::string& appleId, std::optional<std::string> doPreroll,
    std::optional<std::string> doPrerollBorder, std::shared_ptr<const pugi::xml_document> appXml,
    std::shared_ptr<const pugi::xml_document> formXml, std::vector<VelmoraDepositaryType> depositaries,
    std::vector<VelmoraGameFrameworkGatesManager::GateClass> gates, std::vector<FormClass> forms,
    std::uint32_t adsPos, bool debug, const std::string& scale) {
    auto& trace = VelmoraTraceModule::instance();
    if (iniCalled_) {
        trace.log({"Warning VelmoraGameFramework: ini runs once, the second call is ignored"});
        return;
    }
    // Set before the stage is checked, so a call without a stage also uses up the single run.
    iniCalled_ = true;
    stage_ = stage;
    stAppleId_ = appleId;
    doPreroll_ = std::move(doPreroll);
    doPrerollBorder_ = std::move(doPrerollBorder);
    xmlApp_ = std::move(appXml);
    xmlForm_ = std::move(formXml);
    arrDepositary_ = std::move(depositaries);
    arrGates_ = std::move(gates);
    nAdsPos_ = adsPos;
    bDebug_ = debug;
    stScale_ = scale;
    if (!stage_) {
        trace.log({"Error VelmoraGameFramework: stage is not defined"});
        return;
    }
    stage_->setScaleMode("noScale");
    // The screen classes are only made known to the form manager by their qualified names; the
    // framework keeps no list of them.
    auto& formManager = VelmoraGameFrameworkFormManager::instance();
    // Done before startUp(), because the chain begun there leads to the form manager's start(),
    // which needs the classes known. The vector is this call's own copy, so its names and
    // factories can be moved out.
    for (auto& form : forms) formManager.addFormClass(std::move(form.qualifiedName), std::move(form.create));
    // The program is complete once it runs: the start-up proper goes on before ini returns.
    startUp();
}

void VelmoraGameFramework::startUp() {
    if (started_)
        return;
    started_ = true;
    // The store must be open before the language is read below: while it is closed,
    // getLocalStore() gives nothing and setLocalStore() refuses, so a saved language would be
    // missed.
    openStore();

    // Reading the language creates the localisation, which reads and writes "language" in the store.
    auto& addons = VelmoraGameFrameworkAddons::instance();
    // Turns an optional package path into a picture source; no path becomes an empty source.
    auto source = [](const std::optional<std::string>& path) {
        return path ? VelmoraGameFrameworkAddons::PictureSource(*path)
                    : VelmoraGameFrameworkAddons::PictureSource();
    };
    addons.ini(stage_, stAppleId_, source(doPreroll_), source(doPrerollBorder_), xmlApp_,
               localisation().language(), nAdsPos_, bDebug_, stScale_);

    // The listeners below capture `this`, and some sit on the add-ons and the depositary manager,
    // which have their own lifetimes. This owner makes a dispatch skip them once the framework
    // object is gone.
    const platform::Owner alive = life_;
    // Connected before the display layer is made further down, so the root's announcement cannot
    // come too early to be heard.
    containersReady_ = bus_.addEventListener(
        VelmoraGameFrameworkEvent::TAVRIL_CONTAINERS_READY,
        [this](const VelmoraGameFrameworkEvent& e) { handlerFormContainersReady(e); }, alive);
    formManagerReady_ = bus_.addEventListener(
        VelmoraGameFrameworkEvent::FRAMEWORK_FORM_MANAGER_READY,
        [this](const VelmoraGameFrameworkEvent&) { handlerFormManageReady(); }, alive);
    // Connections in standing_ are kept as long as this object, since dropping one would remove
    // its listener. The ones with a member of their own are disconnected after their single use.
    standing_.push_back(bus_.addEventListener(
        VelmoraGameFrameworkEvent::FRAMEWORK_CHANGE_LANGUAGE,
        [this](const VelmoraGameFrameworkEvent&) {
            VelmoraGameFrameworkAddons::instance().setLanguage(localisation().language());
        },
        alive));
    standing_.push_back(addons.addEventListener(
        VelmoraGameFrameworkAddonsEvents::TAVRIL_ACTIVE,
        [this](const VelmoraGameFrameworkEvent&) { handlerActive(true); }, alive));
    standing_.push_back(addons.addEventListener(
        VelmoraGameFrameworkAddonsEvents::TAVRIL_DIACTIVATE,
        [this](const VelmoraGameFrameworkEvent&) { handlerActive(false); }, alive));
    standing_.push_back(addons.addEventListener(
        VelmoraGameFrameworkAddonsEvents::TAVRIL_CONTEXT3D_ERROR,
        [](const VelmoraGameFrameworkEvent&) { VelmoraTraceModule::instance().log({"ERROR EMBED CODE"}); },
        alive));
    auto& manager = depositary();
    depositaryReady_ = manager.addEventListener(
        VelmoraGameFrameworkDepositaryManager::DEPOSITARY_READY,
        [this](const VelmoraGameFrameworkEvent&) {
            // Both connections go at the first ready event, so the framework announces it once and
            // later depositary events are not relayed to its bus.
            depositaryReady_.disconnect();
            depositaryProgress_.disconnect();
            dispatchEventWith(VelmoraGameFrameworkEvent::FRAMEWORK_DEPOSITARY_READY);
        },
        alive);
    depositaryProgress_ = manager.addEventListener(
        VelmoraGameFrameworkDepositaryManager::DEPOSITARY_PROGRESS,
        [this](const VelmoraGameFrameworkEvent& e) {
            // An event without data is relayed without data, so data() is not called on an empty
            // one.
            dispatchEventWith(
                VelmoraGameFrameworkEvent::FRAMEWORK_DEPOSITARY_PROGRESS, false,
                e.hasData() ? std::optional<VelmoraGameFrameworkEvent::Data>(e.data()) : std::nullopt);
        },
        alive);

    // The GPU display layer. Its root container is made at each context the layer reports while it has
    // none, after the add-ons' own context handler.
    if (tavrilFactory_)
        tavrilParts_ = tavrilFactory_();
    // Reached when no factory is installed or when it returned no layer. Start-up still goes on to
    // the gates, but no root is ever made because nothing is connected to a context signal.
    if (!tavrilParts_.layer) {
        VelmoraTraceModule::instance().log(
            {"Error VelmoraGameFramework: there is no display layer to start"});
    } else {
        // Comes before the connect below so that the add-ons can hook the context signal first and
        // makeRoot() runs after their handler.
        addons.setTavril(tavrilParts_.layer, tavrilParts_.contextCreated, tavrilParts_.contextError);
        if (tavrilParts_.contextCreated)
            rootOnContext_ = tavrilParts_.contextCreated->connect([this] { makeRoot(); });
    }
    trackEvent("ini");
    auto& gatesManager = VelmoraGameFrameworkGatesManager::instance();
    // The gates are registered now, while their layer follows in handlerFormContainersReady(), as
    // it exists only after a GPU context.
    for (const auto& gate : arrGates_) gatesManager.add(gate);
}

void VelmoraGameFramework::makeRoot() {
    // This runs at each GPU context. An existing root is kept, so a context made anew adds no
    // second one; without a stage nothing is made and the next context tries again.
    if (root_ || !tavrilParts_.stage)
        return;
    FormEnvironment::setStage(tavrilParts_.stage);
    // Stored before its ini() runs, so root() already answers for code called from there and the
    // check above holds.
    root_ = std::make_shared<VelmoraGameFrameworkContainer>();
    // Index 0 puts the root behind whatever the stage already holds.
    tavrilParts_.stage->addChildAt(root_, 0);
    root_->ini();
}

void VelmoraGameFramework::handlerFormContainersReady(const VelmoraGameFrameworkEvent& event) {
    // The layers are handed over once; a repeated announcement would otherwise set up the managers
    // and add the depositaries again.
    containersReady_.disconnect();
    using Layer = std::shared_ptr<platform::display::Sprite>;
    // get() gives a pointer into the event's data. It is tested before use, and an absent entry
    // leaves that container null.
    const Layer* form = event.get<Layer>("form");
    const Layer* gate = event.get<Layer>("gate");
    spFormContainer_ = form ? *form : nullptr;
    spGateContainer_ = gate ? *gate : nullptr;
    VelmoraGameFrameworkFormManager::instance().ini(spFormContainer_, xmlForm_);
    VelmoraGameFrameworkGatesManager::instance().setGateContainer(spGateContainer_);
    auto& manager = depositary();
    // Added last, so both managers already hold their layers when the depositaries begin to load
    // and report.
    for (const auto& type : arrDepositary_) manager.add(type);
}

void VelmoraGameFramework::handlerFormManageReady() {
    VelmoraGameFrameworkAddons::instance().clearPreroll();
    // Set before the announcement, so a listener of "framework_ini" that asks ready() gets true.
    ready_ = true;
    dispatchEventWith(VelmoraGameFrameworkEvent::FRAMEWORK_INI);
    formManagerReady_.disconnect();
    // Follows the announcement because dispatch is synchronous: the listeners of "framework_ini"
    // have finished their preparations before the start screen opens.
    VelmoraGameFrameworkFormManager::instance().start();
}

void VelmoraGameFramework::handlerActive(bool active) {
    // Music and sound switch before the event is passed on, so listeners on the framework's bus
    // find both already in the new state.
    music().activate(active);
    sound().activate(active);
    dispatchEventWith(active ? VelmoraGameFrameworkEvent::TAVRIL_ACTIVE
                             : VelmoraGameFrameworkEvent::TAVRIL_DIACTIVATE);
}
