/*
 * Runs a one-panel transition as a chain of callbacks: engine() drops the panel in, covered()
 * waits a frame, opened() lets it fall away and then calls finish(). Each step starts the next
 * through a weak pointer, so a gate that is disposed midway simply stops.
 */
#include "game/gates/GameGate.h"

#include "game/gates/GameGatePanels.h"
#include "tavril/VelmoraGameFramework.h"

using platform::display::tween::Property;

namespace {
// The cast is unchecked, which holds because the callbacks here pass only a GameGate's own
// weak_from_this().
std::shared_ptr<GameGate> locked(const std::weak_ptr<platform::display::DisplayObject>& weak) {
    auto object = weak.lock();
    if (!object || object->isDisposed())
        return nullptr;
    return std::static_pointer_cast<GameGate>(object);
}
}  // namespace

void GameGate::engine() {
    const double height = VelmoraGameFramework::instance().resolution().height;
    // Fetched first: if it throws, no child has been added and no sound started.
    panel_ = GameGatePanels::panel("AssetVorota2");
    panel_->setPosition(0, static_cast<float>(-height));  // wholly above the screen
    addChild(panel_);

    GameGatePanels::play("AssetSound18", "gate2");
    std::weak_ptr<platform::display::DisplayObject> weak = weak_from_this();
    GameGatePanels::tween(panel_, GameGatePanels::frames(30), {{Property::Y, 0}}, "easeOutSine", [weak] {
        if (auto gate = locked(weak))
            gate->covered();
    });
}

void GameGate::covered() {
    std::weak_ptr<platform::display::DisplayObject> weak = weak_from_this();
    // One plain display frame, whatever the frame rate.
    VelmoraGameFramework::instance().delay(
        [weak] {
            if (auto gate = locked(weak))
                gate->opened();
        },
        1, weak);
}

void GameGate::opened() {
    // Called while the panel is still at Y 0, before the tween that uncovers the screen.
    close();
    // Under the same key as the first sound: while that one still plays, this one is not started.
    GameGatePanels::play("AssetSound18_2", "gate2");
    std::weak_ptr<platform::display::DisplayObject> weak = weak_from_this();
    // The panel's top edge ends 60 below its own height: a panel 800 high stops at 860.
    GameGatePanels::tween(panel_, GameGatePanels::frames(25), {{Property::Y, panel_->height() + 60.0}},
                          "easeInBack", [weak] {
                              auto gate = locked(weak);
                              if (!gate)
                                  return;
                              GameGatePanels::removeTweens(gate->panel_.get());
                              gate->finish();
                          });
}
