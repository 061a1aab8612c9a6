// The web build's program: the same Application and Game as the desktop one, with the page's profile,
// the saved games in IndexedDB, the page's portal interface, and the frames
// driven by the browser. main() returns while the game goes on; its objects live as long as the page.
#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/Game.h"
#include "app/web/PageTolvaniApi.h"
#include "platform/web/BrowserFrames.h"
#include "platform/web/BrowserSdl.h"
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

    static app::Game game(application);
    game.start();
    platform::web::runOnAnimationFrames(application.mainLoop());
    return 0;
}
