/*
 * Shows one game of the more-games list as a button that starts with a placeholder and later gets
 * the game's icon. ini() builds the placeholder and takes a built-in picture if there is one, else
 * fetch() loads the icon, iconArrived() judges it and buildPicture() composes the final tile.
 * state_ ties this together: Stored becomes Loading, then Finished or Failed, and
 * removeFromParent() sets Released from any state. Delayed steps go on only while it is still
 * Loading, so a late answer cannot touch a released tile.
 */
#include "tavril/view/VelmoraGameItemSprite.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <sstream>

#include "VelmoraGameFrameworkAddons.h"
#include "platform/display/Event.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"
#include "platform/runtime/Loader.h"
#include "platform/runtime/UrlOpener.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/view/VelmoraAddonsPictures.h"
#include "tavril/view/VelmoraFlattenFilter.h"

namespace display = platform::display;

namespace {

constexpr double kSpinStep = std::numbers::pi / 18;

void trace(const std::vector<nlohmann::json>& values) {
    VelmoraTraceModule::instance().log(values);
}

// Reads four bytes, highest first: 00 00 01 00 gives 256. The caller makes sure that at + 3 lies
// inside the data.
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           std::uint32_t(b[at + 3]);
}

// The sides an encoded picture declares, or nothing when its header cannot be read.
std::optional<std::pair<std::uint32_t, std::uint32_t>> declaredSize(const std::vector<std::uint8_t>& b) {
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // In a PNG the 8-byte signature is followed by the first chunk's length and type, 8 bytes
    // more, so the width stands at 16 and the height at 20. Reading both needs 24 bytes.
    if (b.size() >= 24 && std::equal(png, png + 8, b.begin()))
        return std::pair{be32(b, 16), be32(b, 20)};
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        std::size_t at = 2;
        // The bound keeps the furthest byte read below, at + 8, inside the data.
        while (at + 9 < b.size()) {
            if (b[at] != 0xFF)
                return std::nullopt;
            const std::uint8_t marker = b[at + 1];
            const std::size_t length = (std::size_t(b[at + 2]) << 8) | b[at + 3];
            // The markers C0 to CF start a frame and carry its size, except C4 (Huffman tables),
            // C8 (reserved) and CC (arithmetic coding).
            const bool frame =
                marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame)
                return std::pair{std::uint32_t((b[at + 7] << 8) | b[at + 8]),
                                 std::uint32_t((b[at + 5] << 8) | b[at + 6])};
            // The length counts its own two bytes but not the marker's two, so a length of 16
            // moves on by 18. Each round advances by at least 2, which ends the loop even on a
            // zero length.
            at += 2 + length;
        }
    }
    return std::nullopt;
}

}  // namespace

VelmoraGameItemSprite::VelmoraGameItemSprite(std::weak_ptr<display::Sprite> target,
                                             VelmoraGameStructure structure, bool landscape, bool update)
    : target_(std::move(target)), structure_(std::move(structure)), landscape_(landscape), update_(update) {}

// Adds the number as a query, so that a cache keyed by the full address sees a new one. With 0.25,
// "a.png" becomes "a.png?0.25" and "a.png?v=1#top" becomes "a.png?v=1&0.25". The fragment is cut
// because a query placed after "#" would be part of it.
std::string VelmoraGameItemSprite::iconAddress(const std::string& image, double random) {
    std::ostringstream number;
    number << random;
    const auto hash = image.find('#');
    const std::string base = image.substr(0, hash);
    return base + (base.find('?') == std::string::npos ? "?" : "&") + number.str();
}

bool VelmoraGameItemSprite::acceptableIcon(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > kMaxIconBytes)
        return false;
    // Only the header is read here, so a small file that declares huge sides is refused before any
    // decoding. A format other than PNG or JPEG gives no size and is refused too.
    const auto size = declaredSize(bytes);
    return size && size->first > 0 && size->second > 0 && size->first <= std::uint32_t(kMaxIconSide) &&
           size->second <= std::uint32_t(kMaxIconSide);
}

void VelmoraGameItemSprite::ini() {
    // Only the first call works. A failed or released tile is not loaded again.
    if (state_ != State::Stored)
        return;
    state_ = State::Loading;
    auto placeholder = VelmoraAddonsPictures::first("AssetItem");
    auto shadow = VelmoraAddonsPictures::first("AssetShadow");
    auto spinner = VelmoraAddonsPictures::first("AssetPreloader");
    const float w = placeholder ? placeholder->width() : 0;
    const float h = placeholder ? placeholder->height() : 0;

    if (shadow)
        shadow_ = std::make_shared<display::Image>(shadow);
    // The button is made even without a placeholder picture, since buildPicture() and the trigger
    // need it; w and h are then 0.
    button_ = std::make_shared<display::Button>(placeholder);
    button_->setScaleWhenDown(0.95f);
    for (auto part : {std::static_pointer_cast<display::DisplayObject>(button_),
                      std::static_pointer_cast<display::DisplayObject>(shadow_)}) {
        if (!part)
            continue;
        if (landscape_) {
            part->setPosition(4, 12);
            part->setScale(0.9f);
        }
    }
    if (spinner) {
        spinner_ = std::make_shared<display::Image>(spinner);
        spinner_->setPivot(std::floor(spinner_->width() / 2), std::floor(spinner_->height() / 2));
        spinner_->setPosition(std::floor(w / 2), std::floor(h / 2) + 5);
        spinner_->setTouchable(false);
    }
    // The order of adding is the drawing order: shadow below, button above it, spinner on top.
    if (shadow_)
        addChild(shadow_);
    addChild(button_);
    if (spinner_)
        addChild(spinner_);

    trigger_ = button_->addEventListener(display::Event::TRIGGERED, [this](display::Event&) { tapped(); });
    std::weak_ptr<display::Image> turning = spinner_;
    frames_ = addEventListener(display::Event::ENTER_FRAME, [turning](display::Event&) {
        if (auto s = turning.lock())
            s->setRotation(static_cast<float>(s->rotation() + kSpinStep));
    });

    // A built-in picture finishes the tile within this call, and nothing is downloaded.
    const std::string name = "Asset_" + structure_.id();
    auto builtIn = VelmoraAddonsPictures::bitmap(name);
    trace({name, builtIn ? nlohmann::json(name) : nlohmann::json(nullptr)});
    if (builtIn)
        buildPicture(builtIn);
    else
        fetch();
}

void VelmoraGameItemSprite::fetch() {
    auto& addons = VelmoraGameFrameworkAddons::instance();
    const auto& random = VelmoraEnvironment::current().random;
    const std::string address = iconAddress(structure_.image(), random ? random() : 0.0);
    trace({"Load Image", address});
    // The structure's own address is tested, without the added number. A refusal takes the same
    // path as a failed download.
    if (!platform::isOpenableUrl(structure_.image())) {
        iconArrived(nullptr);
        return;
    }
    std::weak_ptr<display::DisplayObject> self = weak_from_this();
    addons.loader().loadBytes(address, [this, self](std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
        // The lock keeps the tile alive until the callback ends. It comes before state_ is read,
        // because that member is gone if the tile is.
        auto pin = self.lock();
        if (!pin || state_ != State::Loading)
            return;  // released meanwhile: the content goes with the callback
        std::shared_ptr<const platform::Bitmap> icon;
        if (bytes && acceptableIcon(*bytes))
            icon = platform::Loader::decodeImage(*bytes);
        iconArrived(std::move(icon));
    });
}

void VelmoraGameItemSprite::iconArrived(std::shared_ptr<const platform::Bitmap> icon) {
    // A failed download, a refused icon and undecodable data all arrive here as null or empty. The
    // tile keeps its placeholder and still reacts to taps.
    if (!icon || icon->empty()) {
        trace({"handlerImageError"});
        state_ = State::Failed;
        removeSpinner();
        return;
    }
    trace({"handlerImageComplete"});
    auto texture = display::Texture::fromImage(*icon);
    std::weak_ptr<display::DisplayObject> self = weak_from_this();
    // state_ stays Loading during the two-frame wait, so a release in between makes the check
    // inside skip the build.
    VelmoraGameFrameworkAddons::instance().delay(
        [this, self, texture] {
            auto pin = self.lock();
            if (pin && state_ == State::Loading)
                buildPicture(texture);
        },
        2, self);
}

void VelmoraGameItemSprite::buildPicture(std::shared_ptr<display::Texture> icon) {
    if (!icon || state_ != State::Loading)
        return;
    trace({"ini image", icon->width(), icon->height()});
    picture_ = std::make_shared<display::Sprite>();
    auto white = std::make_shared<display::Quad>(float(kIconSide), float(kIconSide), 0xFFFFFF);
    white->setPosition(kImgX, kImgY);
    picture_->addChild(white);
    auto image = std::make_shared<display::Image>(icon);
    image->setPosition(kImgX, kImgY);
    // Each axis is scaled on its own, so the icon always fills the square: one twice as wide as
    // kIconSide and equally high gets 0.5 across and 1 down, and is distorted.
    image->setScaleX(kIconSide / icon->width());
    image->setScaleY(kIconSide / icon->height());
    picture_->addChild(image);
    // Added after the icon so that the frame covers its edges; the marks below come later still
    // and lie over the frame.
    if (auto frame = VelmoraAddonsPictures::first("AssetItemFoo"))
        picture_->addChild(std::make_shared<display::Image>(frame));
    if (update_) {
        if (auto mark = VelmoraAddonsPictures::first("AssetUpdateGameButton")) {
            auto m = std::make_shared<display::Image>(mark);
            m->setPosition(4, 108);
            picture_->addChild(m);
        }
    }
    if (!structure_.active()) {
        if (auto mark = VelmoraAddonsPictures::first("AssetNew"))
            picture_->addChild(std::make_shared<display::Image>(mark));
    }
    // Measured once all parts are in, so the marks count as well. Fractions are cut off: 128.6
    // gives 128.
    const int w = static_cast<int>(picture_->width());
    const int h = static_cast<int>(picture_->height());
    trace({"AssetItemFoo", w, h});
    picture_->setFilter(std::make_shared<VelmoraFlattenFilter>());
    picture_->setTouchable(false);
    // The composed picture stands in the placeholder's place and is pressed with the button.
    platform::Bitmap clear;
    clear.width = w;
    clear.height = h;
    // Four zero bytes per pixel make a fully transparent picture; 128 by 128 takes 65536 bytes. As
    // the up state it replaces the placeholder, which would otherwise show behind the composed
    // picture, and it has that picture's size.
    clear.rgba.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    button_->setUpState(display::Texture::fromImage(std::move(clear)));
    button_->addChild(picture_);
    state_ = State::Finished;
    removeSpinner();
}

// Serves both outcomes, Finished and Failed. The frame listener goes too, as it has nothing left
// to turn.
void VelmoraGameItemSprite::removeSpinner() {
    frames_.disconnect();
    if (spinner_) {
        spinner_->removeFromParent(true);
        spinner_.reset();
    }
}

void VelmoraGameItemSprite::tapped() {
    auto& addons = VelmoraGameFrameworkAddons::instance();
    // The click is reported even when the game has no address to open.
    addons.trackEvent("moregames_click_" + structure_.id());
    const std::string url = structure_.url();
    if (!url.empty())
        addons.getUrl(url);
}

void VelmoraGameItemSprite::removeFromParent(bool dispose) {
    // The teardown runs once, and a repeated call only reaches the base class. Released is set
    // first, so a download or delayed build still pending finds the state changed and stops.
    if (state_ != State::Released) {
        trace({"delete item"});
        state_ = State::Released;
        frames_.disconnect();
        trigger_.disconnect();
        if (button_)
            button_->removeFromParent(true);
        if (spinner_)
            spinner_->removeFromParent(true);
        if (shadow_)
            shadow_->removeFromParent(true);
        button_.reset();
        spinner_.reset();
        shadow_.reset();
        picture_.reset();
    }
    display::Sprite::removeFromParent(dispose);
}
