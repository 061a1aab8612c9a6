/*
 * Connects the game to the portal object of the hosting page, reaching it by its dotted path
 * through the page bridge. The preloader's registry gets a factory that yields an object only when
 * the page has the portal; init() then passes the start step to the page, and the navigate methods
 * share one helper that turns a failed call into an exception.
 */
#include "app/web/PageTolvaniApi.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Preloader.h"
#include "platform/base/MainQueue.h"
#include "platform/web/PageBridge.h"

namespace app::web {

using platform::web::PageBridge;

void PageTolvaniApi::registerWithPreloader() {
    Preloader::portalClasses().add(TolvaniApi::CLASS_NAME, []() -> std::shared_ptr<TolvaniApi> {
        // The page is asked when the factory runs, not at registration, and a null result stands
        // for a page without the portal.
        if (!PageBridge::has(INSTANCE))
            return nullptr;
        return std::make_shared<PageTolvaniApi>();
    });
}

void PageTolvaniApi::init(platform::NativeStage&, const std::string& shortName, std::function<void()> onStart) {
    // The portal may call back at once or much later; the start step always runs from the main queue,
    // never inside the page's call.
    PageBridge::offer("_tolvaniStart", [onStart = std::move(onStart)](const nlohmann::json&) {
        platform::MainQueue::main().post(onStart);
    });
    const auto call = PageBridge::call(
        std::string(INSTANCE) + ".init",
        nlohmann::json::array({nullptr, shortName, PageBridge::offeredArgument("_tolvaniStart")}));
    if (!call.ok)
        throw std::runtime_error("the portal's init failed: " + call.error);
}

bool PageTolvaniApi::facebook() const {
    const auto flag = PageBridge::get(std::string(INSTANCE) + ".facebook");
    // The type is tested before the conversion, since get<bool>() throws on other JSON types. A
    // flag holding the string "true" therefore counts as false.
    return flag.ok && flag.result.is_boolean() && flag.result.get<bool>();
}

namespace {

// Appends the operation to the portal's path: "game" calls
// com.tolvani.TolvaniApi.instance.navigate.game without arguments.
void navigate(const char* operation) {
    const auto call = PageBridge::call(std::string(PageTolvaniApi::INSTANCE) + ".navigate." + operation);
    if (!call.ok)
        throw std::runtime_error(std::string("the portal's navigate.") + operation +
                                 " failed: " + call.error);
}

}  // namespace

void PageTolvaniApi::navigateGame() {
    navigate("game");
}

void PageTolvaniApi::navigateMoreGames() {
    navigate("moreGames");
}

void PageTolvaniApi::navigateIosGame() {
    navigate("iosGame");
}

void PageTolvaniApi::navigateAndroidGame() {
    navigate("androidGame");
}

void PageTolvaniApi::navigateWalkthrough() {
    navigate("walkthrough");
}

}  // namespace app::web
