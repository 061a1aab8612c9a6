#include "app/Game.h"

#include "tavril/media/VelmoraGameFrameworkMusic.h"

#include "Preloader.h"
#include "VelmoraGameFrameworkAddons.h"
#include "app/Application.h"
#include "app/GameDisplayLayer.h"
#include "platform/display/Renderer.h"
#include "platform/display/Screenshot.h"
#include "platform/display/Stage.h"
#include "platform/extensions/ExtensionRegistry.h"
#include "platform/runtime/sdl/SdlWindow.h"
#include "platform/sound/SoundSystem.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/depositary/VelmoraGameFrameworkAbstractMediaDepositary.h"
#include "tavril/extensions/VelmoraRateBoxModule2.h"
#include "tavril/extensions/VelmoraServiceSettings.h"
#include "tavril/view/VelmoraRateBoxPrompt.h"

namespace app {

Game::Game(Application& application, bool draw) : app_(application), draw_(draw) {}

Game::~Game() {
    for (auto& c : connections_) c.disconnect();
    // The writer draws through this game's layer and renderer, which go with it.
    if (preloader_)
        app_.setScreenshotWriter({});
    preloader_.reset();
    // The rate prompt's box draws on this game's stage, which goes with it.
    platform::ExtensionRegistry::instance().remove(VelmoraRateBoxModule2::EXTENSION);
    // The media depositaries keep the sound system, and the add-ons service its loader, for the life of the
    // process. A game that ends while pages and sounds still decode (a quit during loading) stops those
    // decodes here, while the clock and the main-thread queue they post to still exist: the audio device is
    // closed and its decodes given up, and the loads in flight are dropped.
    if (sound_)
        sound_->close();
    if (VelmoraGameFrameworkAddons::exists())
        VelmoraGameFrameworkAddons::instance().loader().cancel();
}

void Game::start() {
    if (preloader_)
        return;
    platform::SdlWindow* window = app_.window();
    platform::NativeStage& runtimeStage = app_.stage();
    platform::MainLoop& loop = app_.mainLoop();

    VelmoraEnvironment env;
    env.profile = app_.profile();
    env.dataDir = app_.stores().dir();
    env.packageDir = app_.loader().packageDir();
    env.queue = &platform::MainQueue::main();
    env.clock = app_.sharedClock();
    VelmoraEnvironment::install(env);

    // The one service of its kind the desktop build carries: the rate prompt, whose box is our own screen.
    platform::ExtensionRegistry::instance().put(
        VelmoraRateBoxModule2::EXTENSION,
        std::make_shared<VelmoraRateBoxPrompt>(VelmoraServiceSettings::fromPackage().rateStoreUrl));

    // The entry class comes first: it turns the "system" log on, and its first platform test makes the
    // add-ons service, whose construction lines go there. The main class starts on the first runtime
    // frame, once everything below is wired.
    preloader_ = std::make_unique<Preloader>(runtimeStage, loop.onNativeFrame);

    if (window && draw_) {
        renderer_ = std::make_shared<platform::display::Renderer>(window->renderer());
        // Pages go to the window's renderer as they are made; no memory copy waits for a first draw.
        platform::display::Renderer::setPageTarget(renderer_.get());
    }
    stage_ = std::make_shared<platform::display::Stage>(platform::NativeStage::kDesignWidth,
                                                        platform::NativeStage::kDesignHeight);
    stage_->setWindowSize(runtimeStage.width(), runtimeStage.height());
    layer_ = std::make_shared<GameDisplayLayer>(stage_, renderer_);
    // The display layer draws every frame from now on.
    app_.disableDefaultClear();

    sound_ = std::make_shared<platform::SoundSystem>(app_.clock());
    VelmoraGameFrameworkAbstractMediaDepositary::setSoundSystem(sound_);

    auto& addons = VelmoraGameFrameworkAddons::instance();
    addons.setNativeFrames(&loop.onNativeFrame);
    addons.setNativeStage(stage_->nativeLayer().weak_from_this());
    addons.setFullScreenSize(runtimeStage.width(), runtimeStage.height());
    addons.setWindowedScreen(true);

    std::weak_ptr<GameDisplayLayer> weakLayer = layer_;
    VelmoraGameFramework::instance().setTavrilFactory([weakLayer] {
        VelmoraGameFramework::Tavril parts;
        if (auto layer = weakLayer.lock()) {
            parts = layer->parts();
            parts.layer = layer;
        }
        return parts;
    });

    connections_.push_back(loop.onNativeFrame.connect([this, &loop](const platform::FrameInfo&) {
        VelmoraGameFrameworkAddons::instance().loader().pump();
        // The music fader runs on the wall clock; its timer joins the loop once the framework has made
        // the music player (when its store opens during start-up).
        if (!musicTimerAdded_ && VelmoraGameFrameworkMusic::exists()) {
            loop.addTimer(VelmoraGameFrameworkMusic::instance().timer());
            musicTimerAdded_ = true;
        }
    }));
    connections_.push_back(loop.onDisplayFrame.connect(
        [this](const platform::FrameInfo& f) { layer_->displayFrame(f.dtSeconds); }));
    connections_.push_back(loop.onRender.connect([this, window](const platform::FrameInfo& f) {
        // A window that lost its picture is drawn again in full, also while the layer is stopped
        // (deactivated, frame rate 0).
        const bool drawn = f.repaint ? layer_->renderNow() : layer_->render();
        if (drawn && window)
            window->present();
    }));
    connections_.push_back(runtimeStage.onPointer.connect([this](const platform::PointerEvent& e) {
        using Phase = platform::PointerEvent::Phase;
        const auto phase = e.phase == Phase::Began   ? platform::display::TouchPhase::Began
                           : e.phase == Phase::Moved ? platform::display::TouchPhase::Moved
                                                     : platform::display::TouchPhase::Ended;
        stage_->handlePointer(phase, e.x, e.y);
    }));
    connections_.push_back(runtimeStage.onResize.connect([this](int w, int h) {
        stage_->setWindowSize(w, h);
        auto& a = VelmoraGameFrameworkAddons::instance();
        a.setFullScreenSize(w, h);
        if (w > 0 && h > 0)
            a.setScaleMode(VelmoraGameFrameworkAddons::windowedScaleMode(w, h));
        a.updateViewPort();
    }));

    app_.setScreenshotWriter([this](platform::SdlWindow& w, const std::filesystem::path& path) {
        return layer_->renderNow() && platform::display::writeScreenshot(w.renderer(), path.string());
    });
}

}  // namespace app
