/*
 * Settles when the game starts and makes sure that it starts once. The constructor takes either
 * the frame-by-frame wait of loadRoad() or the portal's callback, and both end in start(), where
 * started_ lets only the first arrival through. The registries are function-local statics, so they
 * can be filled before a Preloader exists; the portal and its flag live in GamePortal and are only
 * passed on here.
 */
#include "Preloader.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "TolvaniApi.h"
#include "Trufflebash.h"
#include "game/games/GamePortal.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/extensions/VelmoraTraceModule.h"

platform::ClassRegistry<TolvaniApi>& Preloader::portalClasses() {
    static platform::ClassRegistry<TolvaniApi> registry;
    return registry;
}

platform::ClassRegistry<Trufflebash, platform::NativeStage&>& Preloader::mainClasses() {
    static platform::ClassRegistry<Trufflebash, platform::NativeStage&> registry = [] {
        platform::ClassRegistry<Trufflebash, platform::NativeStage&> r;
        r.add("Trufflebash",
              [](platform::NativeStage& stage) { return std::make_shared<Trufflebash>(stage); });
        return r;
    }();
    return registry;
}

std::shared_ptr<TolvaniApi>& Preloader::tolvaniApi() {
    return GamePortal::api();
}

bool& Preloader::facebookFlag() {
    return GamePortal::facebook();
}

Preloader::Preloader(platform::NativeStage& stage,
                     platform::Signal<const platform::FrameInfo&>& runtimeFrames,
                     std::function<bool()> programLoaded)
    : stage_(stage), runtimeFrames_(runtimeFrames), programLoaded_(std::move(programLoaded)) {
    auto& trace = VelmoraTraceModule::instance();
    trace.enableCategory(VelmoraTraceModule::SYSTEM);

    if (VelmoraGameFramework::instance().isAir()) {
        loadRoad();
        return;
    }
    // The web road: the portal decides when the game starts.
    try {
        auto api = portalClasses().create(TolvaniApi::CLASS_NAME);
        // Stored before init(), so a start step called from inside init() already finds the
        // portal.
        tolvaniApi() = api;
        if (!api)
            throw std::runtime_error(std::string("the portal interface '") + TolvaniApi::CLASS_NAME +
                                     "' is not there");
        api->init(stage_, "trufflebash", platform::guarded(life_, [this] { start(); }));
        facebookFlag() = api->facebook();
    } catch (const std::exception& e) {
        trace.log({"Preloader", e.what()});
        // The portal may already have taken the start step; the start runs once all the same, by
        // whichever road comes first.
        loadRoad();
    }
}

Preloader::~Preloader() = default;

void Preloader::loadRoad() {
    // An empty programLoaded_ counts as loaded, so the first frame then starts the game.
    waiting_ = runtimeFrames_.connect([this](const platform::FrameInfo&) {
        if (programLoaded_ && !programLoaded_())
            return;
        waiting_.disconnect();
        start();
    });
}

void Preloader::start() {
    if (started_)
        return;
    // Set before the main class is made, so a call that arrives during ini() returns at once.
    started_ = true;
    // The portal may call while loadRoad() is still waiting, so the frame listener is dropped here
    // as well.
    waiting_.disconnect();
    if (!mainClasses().has("Trufflebash")) {
        VelmoraTraceModule::instance().log({"Error Preloader: the main class 'Trufflebash' is not there"});
        return;
    }
    main_ = mainClasses().create("Trufflebash", stage_);
    if (main_)
        main_->ini();
}
