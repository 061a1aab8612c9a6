/*
 * Runs a two-panel transition from above and below as a chain of callbacks: engine() closes the
 * panels, covered() holds them for a few frames, opened() sends them back and calls finish(). Each
 * callback locks a weak pointer to the gate first, so a disposed gate takes no further step.
 */
#include "game/gates/GameGateVertical2Part.h"

#include "game/gates/GameGatePanels.h"
#include "tavril/VelmoraGameFramework.h"

using platform::display::tween::Property;

namespace {
// T must be the real class of the gate behind the pointer, since the static cast does not check
// it.
template <class T>
std::shared_ptr<T> locked(const std::weak_ptr<platform::display::DisplayObject>& weak) {
    auto object = weak.lock();
    if (!object || object->isDisposed())
        return nullptr;
    return std::static_pointer_cast<T>(object);
}
}  // namespace

void GameGateVertical2Part::engine() {
    const double height = VelmoraGameFramework::instance().resolution().height;
    // Both panels are fetched before either is added, so a missing texture throws with nothing on
    // display yet.
    first_ = GameGatePanels::panel("AssetVorota1Part1");
    second_ = GameGatePanels::panel("AssetVorota1Part2");
    // The top half hangs from its lower edge above the screen, the bottom half stands below it.
    first_->setPivotY(first_->texture()->height());
    first_->setScaleY(1.5f);
    first_->setPosition(0, 0);
    second_->setPivotY(0);
    second_->setScaleY(1.5f);
    second_->setPosition(0, static_cast<float>(height));
    addChild(first_);
    addChild(second_);

    GameGatePanels::play("AssetSoundGateOpen", "gate_vertical_2_parts1");
    const int move = GameGatePanels::frames(30);
    const int settle = GameGatePanels::frames(50);
    // The first panel's lower edge and the second's upper edge both travel here: on a screen 800
    // high they meet at 400.
    const double middle = height / 2;
    GameGatePanels::tween(first_, move, {{Property::Y, middle}}, "easeOutSine");
    GameGatePanels::tween(second_, move, {{Property::Y, middle}}, "easeOutSine");
    GameGatePanels::tween(first_, settle, {{Property::ScaleY, 1}}, "easeOutSine");
    std::weak_ptr<platform::display::DisplayObject> weak = weak_from_this();
    // The callback belongs to the longer settle tween, 50 frames against 30 for the move, so
    // covered() comes once the panels have met and lost their stretch.
    GameGatePanels::tween(second_, settle, {{Property::ScaleY, 1}}, "easeOutSine", [weak] {
        if (auto gate = locked<GameGateVertical2Part>(weak))
            gate->covered();
    });
}

void GameGateVertical2Part::covered() {
    std::weak_ptr<platform::display::DisplayObject> weak = weak_from_this();
    VelmoraGameFramework::instance().delay(
        [weak] {
            if (auto gate = locked<GameGateVertical2Part>(weak))
                gate->opened();
        },
        GameGatePanels::frames(3), weak);
}

void GameGateVertical2Part::opened() {
    // Comes before the tweens below, while the panels still stand together.
    close();
    const double height = VelmoraGameFramework::instance().resolution().height;
    GameGatePanels::play("AssetSoundGateClose", "gate_vertical_2_parts2");
    const int away = GameGatePanels::frames(30);
    // Y and scale go back to the values engine() started from, which puts the panel above the
    // screen again.
    GameGatePanels::tween(first_, away, {{Property::Y, 0}, {Property::ScaleY, 1.5}}, "easeInOutQuint");
    std::weak_ptr<platform::display::DisplayObject> weak = weak_from_this();
    GameGatePanels::tween(second_, away, {{Property::Y, height}, {Property::ScaleY, 1.5}}, "easeInOutQuint",
                          [weak] {
                              auto gate = locked<GameGateVertical2Part>(weak);
                              if (!gate)
                                  return;
                              // The tweens of both panels are removed before finish(), so none is
                              // left to move them afterwards.
                              GameGatePanels::removeTweens(gate->first_.get());
                              GameGatePanels::removeTweens(gate->second_.get());
                              gate->finish();
                          });
}
