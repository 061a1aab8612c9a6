#pragma once

#include <memory>
#include <string>

#include "platform/base/Signal.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "tavril/IDisplayLayer.h"
#include "tavril/VelmoraGameFramework.h"

namespace app {

// The GPU display layer (`tavril`) over the scene graph's stage and the SDL renderer.
//
// The renderer exists before the layer, so the layer's GPU context "comes into being" at the first
// display frame at which someone listens to contextCreated (the framework, once the game has started):
// contextCreated is raised there, once (a lost context that comes back would raise it again). Each display
// frame then runs, in this order: the animation ticker (clips, particles), the tweens and the "enterFrame"
// listeners, and last the layer's frame pulse (frames()), which the framework's display delays count. A delay
// or a tween started during a frame therefore first counts with the next frame, and the transitions end on
// the frames they are written for.
class GameDisplayLayer : public IDisplayLayer {
  public:
    // `renderer` may be null (no drawing, as in tests that only count frames). The layer does not keep
    // the renderer alive: once its owner has freed it (the game, before the window goes), the layer
    // draws nothing, even if the framework still holds the layer.
    GameDisplayLayer(std::shared_ptr<platform::display::Stage> stage,
                     std::weak_ptr<platform::display::Renderer> renderer);
    ~GameDisplayLayer() override;

    // --- IDisplayLayer --------------------------------------------------------------------------------
    std::string version() const override { return "tavril-sdl 1.0"; }
    ViewRectangle viewport() const override;
    void setViewport(const ViewRectangle& viewport) override;
    void setStageSize(double width, double height) override;
    double stageWidth() const override { return stage_->stageWidth(); }
    double stageHeight() const override { return stage_->stageHeight(); }
    bool hasStage() const override { return contextRaised_; }
    bool isRunning() const override { return stage_->isRunning(); }
    void start() override { stage_->start(); }
    void stop() override { stage_->stop(); }
    // The stage is drawn in full by this loop frame's render phase.
    void renderFrame() override { stage_->setRequiresRedraw(); }
    void setColor(std::uint32_t rgb) override { stage_->setColor(rgb); }
    double contentScaleFactor() const override { return 1; }
    platform::Signal<>& frames() override { return frames_; }
    std::unique_ptr<ILogAreaView> createLogArea(double width, double height) override;

    // --- driving --------------------------------------------------------------------------------------
    // One display frame of dt seconds (see above).
    void displayFrame(double dtSeconds);
    // Draws the frame when something changed; true when it drew (the caller presents it then).
    bool render();
    // Draws the current frame whatever changed (for a screenshot, also while stopped); false without a
    // renderer.
    bool renderNow();

    const std::shared_ptr<platform::display::Stage>& stage() const { return stage_; }
    platform::Signal<>& contextCreated() { return contextCreated_; }
    platform::Signal<>& contextError() { return contextError_; }

    // What the framework gets from its layer factory.
    VelmoraGameFramework::Tavril parts();

  private:
    std::shared_ptr<platform::display::Stage> stage_;
    std::weak_ptr<platform::display::Renderer> renderer_;
    platform::Signal<> frames_;
    platform::Signal<> contextCreated_;
    platform::Signal<> contextError_;
    bool contextRaised_ = false;
};

}  // namespace app
