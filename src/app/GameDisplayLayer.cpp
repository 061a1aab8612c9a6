#include "app/GameDisplayLayer.h"

#include "VelmoraGameFrameworkAddons.h"
#include "app/GameLogAreaView.h"

namespace app {

GameDisplayLayer::GameDisplayLayer(std::shared_ptr<platform::display::Stage> stage,
                                   std::weak_ptr<platform::display::Renderer> renderer)
    : stage_(std::move(stage)), renderer_(std::move(renderer)) {
    // Until its context exists the layer does not run; the add-ons start it then.
    stage_->stop();
}

GameDisplayLayer::~GameDisplayLayer() = default;

ViewRectangle GameDisplayLayer::viewport() const {
    const auto& v = stage_->viewport();
    return {v.x, v.y, v.width, v.height};
}

void GameDisplayLayer::setViewport(const ViewRectangle& v) {
    stage_->setViewport({static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.width),
                         static_cast<float>(v.height)});
}

void GameDisplayLayer::setStageSize(double width, double height) {
    stage_->setStageSize(static_cast<float>(width), static_cast<float>(height));
}

std::unique_ptr<ILogAreaView> GameDisplayLayer::createLogArea(double width, double height) {
    if (!contextRaised_)
        return nullptr;
    return std::make_unique<GameLogAreaView>(stage_, width, height);
}

void GameDisplayLayer::displayFrame(double dtSeconds) {
    // The context comes into being for the framework that asked for the layer: until it listens (the web
    // road's portal may let the game start many frames later) there is no one to tell.
    if (!contextRaised_ && contextCreated_.size() > 0) {
        contextRaised_ = true;
        contextCreated_.emit();
    }
    if (stage_->isRunning()) {
        VelmoraGameFrameworkAddons::instance().beginDisplayFrame();
        stage_->advanceTime(dtSeconds);
    }
    // Also while stopped: the delays see that a stopped frame does not count.
    frames_.emit();
}

bool GameDisplayLayer::render() {
    auto renderer = renderer_.lock();
    return renderer && stage_->render(*renderer);
}

bool GameDisplayLayer::renderNow() {
    auto renderer = renderer_.lock();
    if (!renderer)
        return false;
    const bool wasRunning = stage_->isRunning();
    if (!wasRunning)
        stage_->start();
    stage_->setRequiresRedraw();
    const bool drawn = stage_->render(*renderer);
    if (!wasRunning)
        stage_->stop();
    return drawn;
}

VelmoraGameFramework::Tavril GameDisplayLayer::parts() {
    VelmoraGameFramework::Tavril t;
    t.stage = stage_;
    t.contextCreated = &contextCreated_;
    t.contextError = &contextError_;
    t.setSkipUnchangedFrames = [stage = std::weak_ptr<platform::display::Stage>(stage_)](bool skip) {
        if (auto s = stage.lock())
            s->setSkipUnchangedFrames(skip);
    };
    return t;
}

}  // namespace app
