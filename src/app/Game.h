#pragma once

#include <memory>

#include "platform/base/Signal.h"

namespace platform {
class SoundSystem;
}
namespace platform::display {
class Renderer;
class Stage;
}  // namespace platform::display
class Preloader;

namespace app {

class Application;
class GameDisplayLayer;

// Binds the game to a started Application: installs the framework's environment (the device profile, the
// data and package folders, the main queue, the clock), makes the display layer over the window's
// renderer and the sound system, hooks both into the frame loop, gives the application its screenshot
// writer and starts the entry class.
//
// Frame phases (one MainLoop frame):
//   1. queue, input, web transfers, timers (MainLoop);
//   2. native: the runtime frame pulse - the framework's native delays, the add-ons' web transfers and,
//      on the first frame, the entry class's start; display: the display layer's frame - its GPU
//      context on the first frame, then the ticker, tweens and enter-frame listeners, then its frame
//      pulse with the display delays;
//   4. render: the stage draws when something changed and the window shows it; after the window was
//      exposed or resized it draws in full, also while paused (frame rate 0, layer stopped).
class Game {
  public:
    // With `draw` false the display layer gets no renderer: frames run but nothing is drawn (headless runs
    // that only need the game's state, such as the level runner's).
    explicit Game(Application& application, bool draw = true);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Wires everything and makes the entry class; the main class starts on the first runtime frame.
    void start();

    GameDisplayLayer* displayLayer() const { return layer_.get(); }
    const std::shared_ptr<platform::display::Stage>& displayStage() const { return stage_; }
    Preloader* preloader() const { return preloader_.get(); }

  private:
    Application& app_;
    std::shared_ptr<platform::display::Renderer> renderer_;
    std::shared_ptr<platform::display::Stage> stage_;
    std::shared_ptr<GameDisplayLayer> layer_;
    std::shared_ptr<platform::SoundSystem> sound_;
    std::unique_ptr<Preloader> preloader_;
    std::vector<platform::Connection> connections_;
    bool draw_ = true;
    bool musicTimerAdded_ = false;
};

}  // namespace app
