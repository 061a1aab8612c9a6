// The web build's transfers: the browser's fetch (emscripten's Fetch API), which completes on the main
// thread by itself; pump() has nothing to do. The browser follows redirects and checks certificates.
#include "platform/runtime/WebTransfers.h"

#include <emscripten/fetch.h>

#include <cstring>

namespace platform {

struct WebTransfers::Impl {
    // One fetch: its cap and Done, and a weak link to the transfers' life. A fetch that finishes after
    // the object went (or while it is being started) finds the link expired or still alive accordingly.
    struct Transfer {
        std::weak_ptr<const int> owner;
        std::size_t cap = 0;
        Done done;
    };
    std::shared_ptr<const int> alive = std::make_shared<const int>(0);

    static void finished(emscripten_fetch_t* fetch) {
        std::unique_ptr<Transfer> t(static_cast<Transfer*>(fetch->userData));
        std::string why;
        const unsigned status = fetch->status;
        if (status == 0) {
            why = "network error or timeout";
        } else if (status < 200 || status >= 300) {
            why = "HTTP status " + std::to_string(status);
        } else if (static_cast<std::size_t>(fetch->numBytes) > t->cap) {
            why = "reply larger than " + std::to_string(t->cap) + " bytes";
        }
        std::shared_ptr<const Bytes> body;
        if (why.empty()) {
            const auto* data = reinterpret_cast<const std::uint8_t*>(fetch->data);
            body = std::make_shared<const Bytes>(data, data + fetch->numBytes);
        }
        emscripten_fetch_close(fetch);
        if (!t->owner.expired())
            t->done(body, why);
    }
};

WebTransfers::WebTransfers() : impl_(std::make_unique<Impl>()) {}

WebTransfers::~WebTransfers() = default;

bool WebTransfers::start(const std::string& address, const WebTimeouts& timeouts, std::size_t maxBodyBytes,
                         Done done, std::string& why) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(timeouts.totalMs > 0 ? timeouts.totalMs : 0);
    attr.onsuccess = &Impl::finished;
    attr.onerror = &Impl::finished;
    attr.userData = new Impl::Transfer{impl_->alive, maxBodyBytes, std::move(done)};
    if (!emscripten_fetch(&attr, address.c_str())) {
        delete static_cast<Impl::Transfer*>(attr.userData);
        why = "cannot start a web request";
        return false;
    }
    return true;
}

void WebTransfers::pump() {}

}  // namespace platform
