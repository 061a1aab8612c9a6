// The web build's system opener: a new browser tab.
#include "platform/runtime/SystemUrlOpener.h"

#include "platform/web/PageBridge.h"

namespace platform {

bool openWithSystem(const std::string& url) {
    return web::PageBridge::openInNewTab(url);
}

}  // namespace platform
