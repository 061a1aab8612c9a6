/*
 * Registers a LocalStore commit hook that ignores the committed path and calls the page's
 * tbFlushStores, or does nothing when the page defines none.
 */
#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include "platform/runtime/LocalStore.h"

// clang-format off
EM_JS(void, tb_flush_stores, (), {
    if (typeof Module['tbFlushStores'] === 'function') Module['tbFlushStores']();
});
// clang-format on

namespace platform::web {

void WebStorage::install() {
    LocalStore::setCommitHook([](const std::filesystem::path&) { tb_flush_stores(); });
}

}  // namespace platform::web
