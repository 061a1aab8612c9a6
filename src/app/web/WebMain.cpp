// The web build's program: the same Application and Game as the desktop one, with the page's profile,
// the saved games in IndexedDB, the page's portal interface, and the frames
// driven by the browser. main() returns while the game goes on; its objects live as long as the page.
// The page address's query flag "context3d_error" makes the display layer report a failed GPU context
// once the framework listens for it, so the error picture can be tried without a broken browser.
#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/Game.h"
#include "app/GameDisplayLayer.h"
#include "app/web/PageAssetError.h"
#include "app/web/PageTolvaniApi.h"
#include "platform/runtime/MainLoop.h"
#include "platform/web/BrowserFrames.h"
#include "platform/web/BrowserSdl.h"
#include "platform/web/PageBridge.h"
#include "platform/web/WebProfile.h"
#include "platform/web/WebStorage.h"

int main() {
    app::AppOptions options;
    options.dataDir = platform::web::WebStorage::kDataDir;
    // The package files are preloaded into the module's file system under this folder.
    options.packageDir = "/package";

    platform::web::selectBrowserSdlDrivers();
    static app::Application application(options);
    application.setProfileMaker(&platform::web::webProfile);
    if (!application.start())
        return application.exitCode();

    platform::web::WebStorage::install();
    app::web::PageTolvaniApi::registerWithPreloader();
    app::web::PageAssetError::registerClass();

    static app::Game game(application);
    game.start();

    const auto query = platform::web::PageBridge::get("location.search");
    if (query.ok && query.result.is_string() &&
        query.result.get<std::string>().find("context3d_error") != std::string::npos) {
        static platform::Connection forceError;
        forceError = application.mainLoop().onDisplayFrame.connect([](const platform::FrameInfo&) {
            auto* layer = game.displayLayer();
            if (!layer || layer->contextError().size() == 0)
                return;
            forceError.disconnect();
            layer->contextError().emit();
        });
    }
    platform::web::runOnAnimationFrames(application.mainLoop());
    return 0;
}
