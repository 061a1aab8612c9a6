/*
 * Runs a two-panel transition from the sides as a chain of callbacks: engine() closes the panels,
 * covered() holds them briefly, opened() draws them apart and calls finish(). The meeting point is
 * worked out once in engine() and kept in meet_ for the way back. Callbacks hold the gate weakly,
 * so the chain ends if it is disposed.
 */
#include "game/gates/GameGateBlinds.h"

#include <cmath>

#include "game/gates/GameGatePanels.h"
#include "tavril/VelmoraGameFramework.h"

using platform::display::tween::Property;

namespace {
std::shared_ptr<GameGateBlinds> locked(const std::weak_ptr<platform::display::DisplayObject>& weak) {
    auto object = weak.lock();
    // A disposed gate may still be alive through another owner, so both conditions are tested.
    if (!object || object->isDisposed())
        return nullptr;
    return std::static_pointer_cast<GameGateBlinds>(object);
}
}  // namespace

void GameGateBlinds::engine() {
    first_ = GameGatePanels::panel("AssetVorota1Part1");
    second_ = GameGatePanels::panel("AssetVorota1Part2");
    // Rounded half up to a whole coordinate: a width of 400.5 gives 401.
    const double meet = std::floor(first_->width() + 0.5);
    // The left panel hangs from its right edge left of the screen, the right one starts at 2 W.
    first_->setPivotX(first_->texture()->width());
    first_->setPosition(0, 0);
    first_->setScaleX(1.5f);
    second_->setPivotX(0);
    second_->setPosition(static_cast<float>(2 * meet), 0);
    second_->setScaleX(1.5f);
    addChild(first_);
    addChild(second_);

    GameGatePanels::play("AssetSoundGateOpen", "gate21");
    const int move = GameGatePanels::frames(30);
    // Settling outlasts the move: at 60 frames per second the edges meet at frame 30 and the
    // stretch is gone at frame 40. The callback therefore sits on a settle tween, the last to end.
    const int settle = GameGatePanels::frames(40);
    GameGatePanels::tween(first_, move, {{Property::X, meet}}, "easeOutSine");
    GameGatePanels::tween(second_, move, {{Property::X, meet}}, "easeOutSine");
    GameGatePanels::tween(first_, settle, {{Property::ScaleX, 1}}, "easeOutSine");
    std::weak_ptr<platform::display::DisplayObject> weak = weak_from_this();
    GameGatePanels::tween(second_, settle, {{Property::ScaleX, 1}}, "easeOutSine", [weak] {
        if (auto gate = locked(weak))
            gate->covered();
    });
    meet_ = meet;
}

void GameGateBlinds::covered() {
    std::weak_ptr<platform::display::DisplayObject> weak = weak_from_this();
    VelmoraGameFramework::instance().delay(
        [weak] {
            if (auto gate = locked(weak))
                gate->opened();
        },
        GameGatePanels::frames(3), weak);
}

void GameGateBlinds::opened() {
    close();
    GameGatePanels::play("AssetSoundGateClose", "gate22");
    const int away = GameGatePanels::frames(30);
    GameGatePanels::tween(first_, away, {{Property::X, 0}, {Property::ScaleX, 2}}, "easeInOutQuint");
    std::weak_ptr<platform::display::DisplayObject> weak = weak_from_this();
    // Both panels take the same number of frames, so one callback serves for the pair.
    GameGatePanels::tween(second_, away, {{Property::X, 2 * meet_}, {Property::ScaleX, 2}}, "easeInOutQuint",
                          [weak] {
                              auto gate = locked(weak);
                              if (!gate)
                                  return;
                              GameGatePanels::removeTweens(gate->first_.get());
                              GameGatePanels::removeTweens(gate->second_.get());
                              gate->finish();
                          });
}
