// The web build's transfers: the browser's fetch (emscripten's Fetch API), which completes on the main
// thread by itself; pump() has nothing to do. The browser follows a GET's redirects and checks
// certificates; a POST is sent with its body and content type.
#include "platform/runtime/WebTransfers.h"

#include <emscripten/fetch.h>

#include <cstring>

namespace platform {

struct WebTransfers::Impl {
    // One fetch: its cap, body, headers and Done, and a weak link to the transfers' life, so a fetch that
    // finishes after the object went calls nothing.
    struct Transfer {
        std::weak_ptr<const int> owner;
        std::size_t cap = 0;
        std::string postBody;
        std::string contentType;
        Done done;
    };
    std::shared_ptr<const int> alive = std::make_shared<const int>(0);

    static void finished(emscripten_fetch_t* fetch) {
        std::unique_ptr<Transfer> t(static_cast<Transfer*>(fetch->userData));
        WebReply reply;
        reply.status = fetch->status;
        if (fetch->status == 0) {
            reply.error = "network error or timeout";
        } else if (fetch->status < 200 || fetch->status >= 300) {
            reply.error = "HTTP status " + std::to_string(fetch->status);
        } else if (static_cast<std::size_t>(fetch->numBytes) > t->cap) {
            reply.error = "reply larger than " + std::to_string(t->cap) + " bytes";
        } else {
            const auto* data = reinterpret_cast<const std::uint8_t*>(fetch->data);
            reply.body = std::make_shared<const std::vector<std::uint8_t>>(data, data + fetch->numBytes);
        }
        emscripten_fetch_close(fetch);
        if (!t->owner.expired())
            t->done(reply);
    }
};

WebTransfers::WebTransfers() : impl_(std::make_unique<Impl>()) {}

WebTransfers::WebTransfers(std::string) : WebTransfers() {}

WebTransfers::~WebTransfers() = default;

void WebTransfers::start(const WebRequest& request, Done done) {
    const bool post = request.method == "POST";
    auto* t = new Impl::Transfer{
        impl_->alive, request.maxBodyBytes.value_or(0), {}, request.contentType, std::move(done)};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    const WebTimeouts timeouts = request.timeouts.value_or(WebTimeouts{});
    attr.timeoutMSecs = static_cast<unsigned long>(timeouts.totalMs > 0 ? timeouts.totalMs : 0);
    attr.onsuccess = &Impl::finished;
    attr.onerror = &Impl::finished;
    attr.userData = t;
    const char* headers[3] = {nullptr, nullptr, nullptr};
    if (post) {
        t->postBody = request.body.value_or(std::string());
        attr.requestData = t->postBody.data();
        attr.requestDataSize = t->postBody.size();
        if (request.body && !t->contentType.empty()) {
            headers[0] = "Content-Type";
            headers[1] = t->contentType.c_str();
            attr.requestHeaders = headers;
        }
    }
    if (!emscripten_fetch(&attr, request.address.c_str())) {
        Done finish = std::move(t->done);
        delete t;
        WebReply reply;
        reply.error = "cannot start a web request";
        finish(reply);
    }
}

void WebTransfers::pump() {}

}  // namespace platform
