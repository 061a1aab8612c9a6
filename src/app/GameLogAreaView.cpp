/*
 * Builds the log area from a quad and a text field, both children of the stage, and reports the
 * global y at which a touch on the quad ended. The constructor attaches and subscribes, place()
 * moves both horizontally but fades only the quad, and the destructor cuts the subscription before
 * it takes the two off the stage.
 */
#include "app/GameLogAreaView.h"

#include "platform/display/TouchEvent.h"

namespace app {

namespace display = platform::display;

GameLogAreaView::GameLogAreaView(const std::shared_ptr<display::Stage>& stage, double width, double height)
    : backdrop_(
          std::make_shared<display::Quad>(static_cast<float>(width), static_cast<float>(height), 0x000000)),
      text_(std::make_shared<display::TextField>(static_cast<float>(width - 20), static_cast<float>(height),
                                                 "", "DejaVu Sans", 12, 0xFFFFFF)) {
    text_->setHAlign(display::HAlign::Left);
    text_->setVAlign(display::VAlign::Top);
    text_->setAutoScale(false);
    text_->setTouchable(true);
    if (stage) {
        // Child order is depth order: the text is added second and so lies over the backdrop. With
        // a null stage both objects exist unattached, so setText() and place() still have
        // something to work on.
        stage->addChild(backdrop_);
        stage->addChild(text_);
    }
    // The listener captures this, so its connection is kept for the destructor to cut.
    touches_ = backdrop_->addEventListener(display::Event::TOUCH, [this](display::Event& e) {
        auto* touchEvent = dynamic_cast<display::TouchEvent*>(&e);
        if (!touchEvent)
            return;
        const display::Touch* touch = touchEvent->getTouch(backdrop_.get(), display::TouchPhase::Ended);
        if (touch && onBackdropTouchEnded)
            onBackdropTouchEnded(touch->globalY());
    });
}

GameLogAreaView::~GameLogAreaView() {
    touches_.disconnect();
    text_->removeFromParent(true);
    backdrop_->removeFromParent(true);
}

void GameLogAreaView::place(double textX, double backdropX, double backdropAlpha) {
    text_->setX(static_cast<float>(textX));
    backdrop_->setX(static_cast<float>(backdropX));
    backdrop_->setAlpha(static_cast<float>(backdropAlpha));
}

}  // namespace app
