#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Limits of web transfers; tests shorten them.
struct WebTimeouts {
    long connectMs = 10000;
    long totalMs = 30000;
};

// One web request with its own limits (those not given are the Loader's).
struct WebRequest {
    std::string address;              // "http://..." or "https://..."
    std::string method = "GET";       // "GET" or "POST"
    std::optional<std::string> body;  // sent as it is; none sends no body
    std::string contentType;          // the body's type, when there is one
    std::optional<WebTimeouts> timeouts;
    std::optional<std::size_t> maxBodyBytes;
    std::string certificateAuthorities;  // a PEM file https peers are checked against; empty: the system's
};

// What a web request came to. `body` is null when it failed: no answer, a refused or unsafe address, a
// timeout, an over-size reply or an HTTP status outside 200 to 299; `error` then says why and `status` is
// the HTTP status, or 0 when none came.
struct WebReply {
    long status = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> body;
    std::string error;
    bool ok() const { return body != nullptr; }
};

// The Loader's "http://" and "https://" transfers. The desktop build runs them through libcurl (TLS
// verification on, at most 5 redirects for a GET and none for a POST, body capped), driven by pump() once
// a frame; libcurl is opened on the first request, and when it cannot be, every request fails with why; the
// web build hands them to the browser's fetch, which completes them by itself (pump() has nothing to do
// there, and the browser follows redirects and checks certificates). Every request ends in exactly one call
// of its Done, on the main thread: from pump() or the browser's completion, or inside start() when the
// transfer cannot start. Transfers still running when the object is destroyed never call their Done.
class WebTransfers {
  public:
    using Done = std::function<void(const WebReply&)>;

    // The libcurl the desktop build opens.
    static constexpr const char* kCurlLibrary = "libcurl.so.4";

    WebTransfers();
    // Transfers through the libcurl of that file name (the desktop build; the web build has one road).
    explicit WebTransfers(std::string curlLibrary);
    ~WebTransfers();
    WebTransfers(const WebTransfers&) = delete;
    WebTransfers& operator=(const WebTransfers&) = delete;

    // `request` carries its limits (the Loader fills in its own where the request gives none).
    void start(const WebRequest& request, Done done);
    void pump();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
