/*
 * Builds and runs one cell of the level grid. create() does the real assembly, as the constructor
 * only stores the indices and the bonus; update() then draws the saved progress and can be
 * repeated at will. A touch travels from the picture through onTouch() to a SelectEvent that
 * carries the level index. dispose() cuts that path before it takes the parts down.
 */
#include "game/forms/GameSelectLevelItem.h"

#include <cmath>

#include "game/depositary/GameFontDepositary.h"
#include "game/depositary/GameFormDepositary.h"
#include "game/forms/GameFormTools.h"
#include "game/games/GameEngine.h"
#include "game/games/LevelStructure.h"
#include "platform/display/TouchEvent.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/depositary/VirtualDisplayObject.h"

namespace display = platform::display;

namespace {

// Makes an empty, centred white text at x, y in a box of w by h. It ignores touches, so a touch on
// the number or the time falls through to the picture beneath, which is the part that listens.
std::shared_ptr<display::TextField> label(float x, float y, float w, float h, float size) {
    auto text = std::make_shared<display::TextField>(w, h, "");
    text->setPosition(x, y);
    text->setFontName(GameFontDepositary::DISPLAY_FAMILY);
    text->setFontSize(size);
    text->setColor(0xFFFFFF);
    text->setHAlign(display::HAlign::Center);
    text->setTouchable(false);
    return text;
}

}  // namespace

// Leaves the picture and both texts null; update() and dispose() check for that.
GameSelectLevelItem::GameSelectLevelItem(std::uint32_t pack, std::uint32_t level,
                                         const LevelStructure& structure)
    : pack_(pack), level_(level), bonus_(structure.bonus()) {}

std::shared_ptr<GameSelectLevelItem> GameSelectLevelItem::create(
    std::uint32_t pack, std::uint32_t level, const std::shared_ptr<display::Sprite>& container,
    const VirtualDisplayObject& marker, const LevelStructure& structure) {
    auto item = std::make_shared<GameSelectLevelItem>(pack, level, structure);
    // Only a bonus of exactly 1 selects the bonus pictures.
    auto textures = VelmoraGameFramework::instance().depositary().getTextures(
        GameFormDepositary::NAME, item->bonus_ == 1 ? BONUS_PICTURES : PICTURES);
    item->picture_ = std::make_shared<display::MovieClip>(textures);
    item->picture_->stop();
    item->picture_->setName("picture");
    item->number_ = label(39, -3, 45, 45, 28);
    // Levels count from 0 but are shown from 1, so level 0 is formatted as 1.
    item->number_->setText(GameEngine::getNumberFormat(level + 1.0, 2));
    // The best time sits on the strip at the foot of a won level's picture.
    item->time_ = label(20, 93, 80, 20, 15);

    // A marker value that is NaN or infinite counts as 0, so the item keeps a usable position and
    // angle.
    const double x = std::isfinite(marker.x()) ? marker.x() : 0;
    const double y = std::isfinite(marker.y()) ? marker.y() : 0;
    const double r = std::isfinite(marker.rotation()) ? marker.rotation() : 0;
    item->setPosition(static_cast<float>(x), static_cast<float>(y));
    // The marker's angle is in degrees and the display takes radians: 90 becomes about 1.571.
    item->setRotation(static_cast<float>(r * 3.141592653589793 / 180));
    item->update();

    if (container)
        container->addChild(item);
    // The item owns the picture and the picture holds the listener, so a strong pointer in the
    // callback would close a cycle and keep the item alive for good.
    std::weak_ptr<GameSelectLevelItem> weak = item;
    item->touch_ = item->picture_->addEventListener(
        display::TouchEvent::TOUCH,
        [weak](display::Event& e) {
            if (auto self = weak.lock())
                self->onTouch(e);
        },
        weak);
    // Children draw in the order they are added, so the picture goes first and the texts lie over
    // it.
    item->addChild(item->picture_);
    item->addChild(item->number_);
    item->addChild(item->time_);
    return item;
}

void GameSelectLevelItem::update() {
    auto& engine = GameEngine::instance();
    int frame = STATUS_NOT_PLAYED;
    std::string time;
    // For a level not won the time stays empty, which also clears a text shown earlier.
    if (engine.isLevelComplete(pack_, level_)) {
        const double stars = engine.getLevelStars(pack_, level_);
        // Whole star counts from 0 to 3 map to frames 2 to 5, so 3 stars give 2 + 3 = 5. Anything
        // else, such as 2.5 or NaN, falls back to frame 2 and cannot lead to a frame outside the
        // status range.
        frame = stars >= 0 && stars <= 3 && stars == std::floor(stars)
                    ? STATUS_STARS_0 + static_cast<int>(stars)
                    : STATUS_STARS_0;
        time = GameEngine::getTimeFormat(engine.getLevelTime(pack_, level_));
    }
    if (picture_)
        picture_->setCurrentFrame(frame);
    if (time_)
        time_->setText(time);
}

void GameSelectLevelItem::onTouch(display::Event& event) {
    auto* touchEvent = dynamic_cast<display::TouchEvent*>(&event);
    // Other phases and touches that do not belong to the picture are ignored, so one touch selects
    // once, at its end.
    if (!touchEvent || !touchEvent->getTouch(picture_.get(), display::TouchPhase::Ended))
        return;
    GameFormTools::playSound("AssetSoundClick");
    SelectEvent select(level_);
    dispatchEvent(select);
}

void GameSelectLevelItem::dispose() {
    // Makes a repeated call harmless to the parts and the base class.
    if (isDisposed())
        return;
    touch_.disconnect();
    GameFormTools::removeTweens(this);
    // The members are not reset here, so picture(), number() and time() still return the parts
    // afterwards.
    for (auto* part : {static_cast<display::DisplayObject*>(picture_.get()),
                       static_cast<display::DisplayObject*>(number_.get()),
                       static_cast<display::DisplayObject*>(time_.get())}) {
        if (part)
            removeChild(part, true);
    }
    Sprite::dispose();
}
