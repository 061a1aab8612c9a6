#include "view/levelElements/rope/RopePeace.h"

#include <algorithm>
#include <cmath>

#include "controller/ApplicationFacade.h"
#include "platform/display/Renderer.h"

namespace {
// The outline's width on each long side.
constexpr float kOutline = 1;
}  // namespace

RopePeace::RopePeace(float width, float height, std::uint32_t colour) : Quad(width, height, colour) {
    // A swipe over the rope is seen by the physics world; the pieces never take a touch themselves.
    setTouchable(false);
}

void RopePeace::create(bool addToStage, platform::display::Sprite* ownContainer) {
    if (needRegister_) {
        auto self =
            std::dynamic_pointer_cast<IAppValue>(std::static_pointer_cast<RopePeace>(shared_from_this()));
        ApplicationFacade::getInstance().registerObject(self, addToStage, ownContainer);
    }
    setPivot(quadWidth() / 2, quadHeight() / 2);
}

void RopePeace::destroy(bool removeFromStage) {
    auto self = std::dynamic_pointer_cast<IAppValue>(std::static_pointer_cast<RopePeace>(shared_from_this()));
    ApplicationFacade::getInstance().removeObject(self, removeFromStage);
    if (removeFromStage && parent())
        DisplayObject::removeFromParent(true);
}

void RopePeace::setOpacity(double value) {
    opacity_ = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
    setAlpha(static_cast<float>(opacity_));
}

platform::display::Rectangle RopePeace::localBounds() const {
    return {0, -kOutline, quadWidth(), quadHeight() + 2 * kOutline};
}

void RopePeace::render(platform::display::Renderer& renderer, const platform::display::Matrix& matrix,
                       float alpha) {
    // The piece's x axis runs along the rope: the outline lies above and below the colour.
    renderer.drawQuad(nullptr, matrix, {0, -kOutline, quadWidth(), quadHeight() + 2 * kOutline},
                      OUTLINE_COLOUR, alpha);
    Quad::render(renderer, matrix, alpha);
}
