/*
 * Shows the error picture and wires its button through two functions of the page, passing the
 * geometry as JSON and turning a failed call into an exception. A click comes back through an
 * offered function and the main queue to the caller's callback.
 */
#include "app/web/PageAssetError.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/base/MainQueue.h"
#include "platform/web/PageBridge.h"

namespace app::web {

using platform::web::PageBridge;

void PageAssetError::registerClass() {
    AssetError::classes().add(CLASS_NAME, [] { return std::make_shared<PageAssetError>(); });
}

void PageAssetError::show(platform::NativeStage&) {
    const nlohmann::json picture = {{"width", WIDTH}, {"height", HEIGHT}};
    const nlohmann::json button = {{"name", BUTTON},
                                   {"x", BUTTON_RECT.x},
                                   {"y", BUTTON_RECT.y},
                                   {"width", BUTTON_RECT.width},
                                   {"height", BUTTON_RECT.height}};
    // The rectangle is in picture pixels, so the picture's size goes with it: x = 164 of 768 is
    // about 21 % from the left edge at whatever stretch.
    const auto call = PageBridge::call("tbShowAssetError", nlohmann::json::array({PICTURE, picture, button}));
    if (!call.ok)
        throw std::runtime_error("the page could not show the error picture: " + call.error);
}

void PageAssetError::onButtonClick(std::function<void()> onClick) {
    // The page's click runs the callback from the main queue, never inside the page's event.
    PageBridge::offer("_assetErrorClick", [onClick = std::move(onClick)](const nlohmann::json&) {
        // The callback is not moved out of the lambda, so a later click can post it again.
        platform::MainQueue::main().post(onClick);
    });
    // The offer has to come first, because this call refers to it by name.
    const auto call =
        PageBridge::call("tbAssetErrorButton",
                         nlohmann::json::array({BUTTON, PageBridge::offeredArgument("_assetErrorClick")}));
    if (!call.ok)
        throw std::runtime_error("the error picture's button could not be wired: " + call.error);
}

}  // namespace app::web
