/*
 * Assembles the more-games screen in two stages. build() puts up the backdrop, the board and the
 * close button at once; fillGrid() adds the tiles, either straight away or when the list module
 * reports that it has loaded. Closing runs through closed(), which updates the list and then tells
 * the caller by an event, leaving the removal to it. dispose() cuts the subscriptions before it
 * takes the parts down.
 */
#include "tavril/view/VelmoraMoreGamesSprite.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "VelmoraGameFrameworkAddons.h"
#include "VelmoraGameFrameworkAddonsEvents.h"
#include "platform/display/Event.h"
#include "tavril/extensions/VelmoraDebugTrace.h"
#include "tavril/extensions/VelmoraMoreGamesModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/view/VelmoraAddonsPictures.h"

namespace display = platform::display;

// build() calls weak_from_this(), which works only once a shared_ptr owns the screen, so it cannot
// run from the constructor.
std::shared_ptr<VelmoraMoreGamesSprite> VelmoraMoreGamesSprite::create(bool landscape) {
    auto screen = std::make_shared<VelmoraMoreGamesSprite>(landscape);
    screen->build();
    return screen;
}

void VelmoraMoreGamesSprite::build() {
    auto& addons = VelmoraGameFrameworkAddons::instance();
    addons.trackEvent("moregames_show");
    // The first texture is the button's normal state and the second, if there is one, its pressed
    // state. With none there is no close button, and the null checks below allow for that.
    auto closeStates = VelmoraAddonsPictures::textures("AssetCloseButton");

    const ViewRectangle& r = addons.resolution();
    backdrop_ = std::make_shared<display::Quad>(static_cast<float>(r.width), static_cast<float>(r.height),
                                                kBackdropColor);
    if (auto bg = VelmoraAddonsPictures::first(landscape_ ? "AssetBg1" : "AssetBg2")) {
        background_ = std::make_shared<display::Image>(bg);
        background_->setPosition((backdrop_->width() - background_->width()) / 2,
                                 (backdrop_->height() - background_->height()) / 2);
        background_->setTouchable(false);
    }
    if (!closeStates.empty()) {
        close_ = std::make_shared<display::Button>(closeStates[0], "",
                                                   closeStates.size() > 1 ? closeStates[1] : nullptr);
        close_->setPosition(static_cast<float>(addons.right() - close_->width() - 10),
                            static_cast<float>(addons.top() + 10));
    }
    // The order here is the stacking order, from the backdrop up. Each part has its own try block,
    // so a missing picture is logged and the remaining parts are still added.
    for (auto part : {std::static_pointer_cast<display::DisplayObject>(backdrop_),
                      std::static_pointer_cast<display::DisplayObject>(background_),
                      std::static_pointer_cast<display::DisplayObject>(close_)}) {
        try {
            if (!part)
                throw std::runtime_error("Error: a part of the more-games screen has no picture");
            addChild(part);
        } catch (...) {
            VelmoraTraceModule::instance().log({velmoraErrorText(std::current_exception())});
        }
    }

    auto& list = VelmoraMoreGamesModule::instance();
    std::weak_ptr<display::DisplayObject> self = weak_from_this();
    if (list.initialized()) {
        fillGrid();
    } else {
        waiting_ = list.addEventListener(
            VelmoraGameFrameworkAddonsEvents::MODULE_MOREGAMES_INITIALIZED,
            [this](const VelmoraGameFrameworkEvent&) { fillGrid(); }, std::weak_ptr<const void>(self));
    }
    if (close_)
        closeTrigger_ =
            close_->addEventListener(display::Event::TRIGGERED, [this](display::Event&) { closed(); });
}

void VelmoraMoreGamesSprite::fillGrid() {
    // The grid is filled once: the subscription ends here and filled_ turns away a later call. A
    // disposed screen gets no tiles.
    waiting_.disconnect();
    if (filled_ || isDisposed())
        return;
    filled_ = true;
    auto& addons = VelmoraGameFrameworkAddons::instance();
    auto& list = VelmoraMoreGamesModule::instance();
    auto games = list.games();
    const bool update = list.isUpdateNotification();
    auto own = std::find_if(games.begin(), games.end(),
                            [&](const VelmoraGameStructure& g) { return g.id() == addons.app_name(); });
    if (own != games.end()) {
        // The entry is copied first because erase() invalidates the iterator and moves later
        // entries into its place. The work is done on a local list, so the module's own order is
        // untouched.
        VelmoraGameStructure mine = *own;
        games.erase(own);
        // Going in at the front also keeps the entry clear of the cut to layout.n below.
        if (update)
            games.insert(games.begin(), mine);
    }
    const Layout& layout = landscape_ ? LANDSCAPE : PORTRAIT;
    // Tile positions count from the board's top left corner, or from 0 when the board has no
    // picture.
    const float bgX = background_ ? background_->x() : 0;
    const float bgY = background_ ? background_->y() : 0;
    // Entries beyond the layout's capacity are left out: 30 games in landscape give 24 tiles.
    const int count = std::min<int>(static_cast<int>(games.size()), layout.n);
    std::weak_ptr<display::Sprite> self = std::static_pointer_cast<display::Sprite>(shared_from_this());
    for (int i = 0; i < count; ++i) {
        const bool mine = games[i].id() == addons.app_name();
        auto tile = std::make_shared<VelmoraGameItemSprite>(self, games[i], landscape_, mine);
        // The remainder gives the column and the quotient the row. In landscape, i = 7 is column
        // 1, row 1, so x is bgX + 48 + 156 = bgX + 204 and y is 3 + bgY + 65 + 176 = bgY + 244.
        tile->setPosition(bgX + layout.x + static_cast<float>(i % layout.m) * layout.dx,
                          3 + bgY + layout.y + static_cast<float>(i / layout.m) * layout.dy);
        addChild(tile);
        tile->ini();
        tiles_.push_back(tile);
    }
}

// The event goes out last because its handler may dispose the screen; nothing here touches the
// screen after that.
void VelmoraMoreGamesSprite::closed() {
    VelmoraMoreGamesModule::instance().clearNewGamesNotifications();
    dispatchEventWith(CLOSE);
}

void VelmoraMoreGamesSprite::dispose() {
    if (isDisposed())
        return;
    // Cut first, so that a load ending later cannot fill a screen that has been taken down.
    waiting_.disconnect();
    closeTrigger_.disconnect();
    // Called through the tile's own type, so its version runs and releases the tile as well as
    // removing it.
    for (auto& tile : tiles_) tile->removeFromParent(true);
    tiles_.clear();
    if (background_)
        background_->removeFromParent(true);
    if (close_)
        close_->removeFromParent(true);
    background_.reset();
    close_.reset();
    backdrop_.reset();
    display::Sprite::dispose();
}
