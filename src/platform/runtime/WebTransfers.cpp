/*
 * Runs web requests through a libcurl loaded at run time. start() builds an easy handle and a
 * Transfer holding all that libcurl points into, then adds them to one multi handle; pump() moves
 * the transfers on, collects the finished ones and passes their replies to their callbacks. The
 * function table comes from openCurl, which shares it across the process, while the multi handle
 * and the transfers belong to one object. Nothing progresses between calls of pump().
 */
#include "platform/runtime/WebTransfers.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cctype>

#include <map>
#include <mutex>

namespace platform {

namespace {

constexpr long kMaxRedirects = 5;

// The libcurl the transfers use, opened with its tree of TLS and network libraries on the first request
// rather than at start-up: a run that makes no web request maps none of it. curl.h still gives the types.
struct Curl {
    CURLcode (*global_init)(long);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_cleanup)(CURLM*);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
    void (*easy_cleanup)(CURL*);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

// Looks up one symbol and casts it to the type of the field it fills, so that field's declaration
// must match libcurl's real signature. `why` is written only on failure.
template <class Function>
bool find(void* library, const char* name, Function& function, std::string& why) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function)
        why = std::string("it has no ") + name;
    return function != nullptr;
}

// The library of that file name, opened and initialised once for the process and kept to its end; null,
// with `why`, when it cannot be opened or lacks a function (tried again on the next request).
const Curl* openCurl(const std::string& file, std::string& why) {
    // Held through the opening and curl_global_init as well, so two first requests on different
    // threads cannot both initialise the library.
    static std::mutex mutex;
    static std::map<std::string, Curl> opened;
    std::lock_guard lock(mutex);
    if (auto it = opened.find(file); it != opened.end())
        return &it->second;
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = error ? error : "cannot be opened";
        return nullptr;
    }
    Curl c{};
    // The chain stops at the first missing function, so `why` names that one.
    if (!(find(library, "curl_global_init", c.global_init, why) &&
          find(library, "curl_multi_init", c.multi_init, why) &&
          find(library, "curl_multi_add_handle", c.multi_add_handle, why) &&
          find(library, "curl_multi_remove_handle", c.multi_remove_handle, why) &&
          find(library, "curl_multi_perform", c.multi_perform, why) &&
          find(library, "curl_multi_info_read", c.multi_info_read, why) &&
          find(library, "curl_multi_cleanup", c.multi_cleanup, why) &&
          find(library, "curl_easy_init", c.easy_init, why) &&
          find(library, "curl_easy_setopt", c.easy_setopt, why) &&
          find(library, "curl_easy_getinfo", c.easy_getinfo, why) &&
          find(library, "curl_easy_strerror", c.easy_strerror, why) &&
          find(library, "curl_easy_cleanup", c.easy_cleanup, why) &&
          find(library, "curl_slist_append", c.slist_append, why) &&
          find(library, "curl_slist_free_all", c.slist_free_all, why))) {
        dlclose(library);
        return nullptr;
    }
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        why = "its set-up failed";
        dlclose(library);
        return nullptr;
    }
    // Map nodes do not move when other file names are added, so the returned pointer stays valid
    // for later callers.
    return &opened.emplace(file, c).first->second;
}

}  // namespace

struct WebTransfers::Impl {
    // Lives on the heap behind a unique_ptr because libcurl keeps raw pointers to the object, its
    // post body, its header list and its error buffer until the easy handle is cleaned up. It must
    // therefore outlive that handle.
    struct Transfer {
        const Curl* curl = nullptr;
        std::string address;
        std::vector<std::uint8_t> body;
        std::size_t cap = 0;
        bool overCap = false;
        std::string postBody;
        curl_slist* headers = nullptr;
        Done done;
        char error[CURL_ERROR_SIZE] = {};

        ~Transfer() {
            if (headers)
                curl->slist_free_all(headers);
        }
    };

    std::string library;
    const Curl* curl = nullptr;
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;

    // Collects the reply up to `cap`. With a cap of 100 and 90 bytes stored, a chunk of 20 would
    // make 110, so nothing of it is kept and returning 0 makes libcurl fail the transfer.
    // `overCap` lets pump() tell this from other write errors.
    static size_t write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        if (t->body.size() + n > t->cap) {
            t->overCap = true;
            return 0;  // aborts the transfer
        }
        t->body.insert(t->body.end(), data, data + n);
        return n;
    }

    // Easy handles are taken out and cleaned up before the multi handle goes. The Transfer objects
    // are destroyed after this body, as members, so their header lists and buffers outlast the
    // handles.
    ~Impl() {
        for (auto& [easy, t] : transfers) {
            curl->multi_remove_handle(multi, easy);
            curl->easy_cleanup(easy);
        }
        if (multi)
            curl->multi_cleanup(multi);
    }
};

WebTransfers::WebTransfers() : WebTransfers(kCurlLibrary) {}

WebTransfers::WebTransfers(std::string curlLibrary) : impl_(std::make_unique<Impl>()) {
    impl_->library = std::move(curlLibrary);
}

WebTransfers::~WebTransfers() = default;

void WebTransfers::start(const WebRequest& request, Done done) {
    // Calls `done` before start() returns. It can be used only until `done` is moved into the
    // transfer below; the last failure path calls t->done instead.
    auto fail = [&](const std::string& why) {
        WebReply reply;
        reply.error = why;
        done(reply);
    };
    // A failed opening leaves `curl` null, so the next start() tries again.
    if (!impl_->curl) {
        std::string why;
        impl_->curl = openCurl(impl_->library, why);
        if (!impl_->curl)
            return fail("web requests need " + impl_->library + ", which cannot be opened: " + why);
    }
    const Curl& curl = *impl_->curl;
    if (!impl_->multi)
        impl_->multi = curl.multi_init();
    CURL* easy = curl.easy_init();
    if (!impl_->multi || !easy) {
        if (easy)
            curl.easy_cleanup(easy);
        return fail("cannot start a web request");
    }
    const WebTimeouts timeouts = request.timeouts.value_or(WebTimeouts{});
    auto t = std::make_unique<Impl::Transfer>();
    t->curl = &curl;
    t->address = request.address;
    // Without a limit in the request the cap is 0, and write() then refuses the first byte of a
    // body.
    t->cap = request.maxBodyBytes.value_or(0);
    t->done = std::move(done);
    curl.easy_setopt(easy, CURLOPT_URL, request.address.c_str());
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect may not take a secure request to plain http.
    std::string scheme = request.address.substr(0, 6);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https:" ? "https" : "http,https");
    if (request.method == "POST") {
        t->postBody = request.body.value_or(std::string());
        curl.easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl does not copy these bytes, which is why they are kept in the Transfer. The
        // explicit size lets the body contain zero bytes.
        curl.easy_setopt(easy, CURLOPT_POSTFIELDS, t->postBody.data());
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
        if (request.body && !request.contentType.empty())
            t->headers = curl.slist_append(t->headers, ("Content-Type: " + request.contentType).c_str());
        // No "Expect: 100-continue" round trip for small forms.
        t->headers = curl.slist_append(t->headers, "Expect:");
        curl.easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
        // A redirect answering a POST is not followed, so a 302 reaches pump() as the final status
        // and is reported as the error "HTTP status 302".
        curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    } else {
        curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl.easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    }
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, in addition to the chain check
    // above.
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.certificateAuthorities.empty())
        curl.easy_setopt(easy, CURLOPT_CAINFO, request.certificateAuthorities.c_str());
    // Lets libcurl give up early when the server announces a length over the cap. A reply of
    // unannounced length is caught by write().
    curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
    curl.easy_setopt(easy, CURLOPT_USERAGENT, "Trufflebash/1.0");
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::write);
    // The address stays the same when the unique_ptr is moved into the map below.
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    // The handle never joined the multi handle, so it needs only its own cleanup, done while `t`
    // still owns the buffers.
    if (curl.multi_add_handle(impl_->multi, easy) != CURLM_OK) {
        curl.easy_cleanup(easy);
        WebReply reply;
        reply.error = "cannot start a web request";
        auto finish = std::move(t->done);
        finish(reply);
        return;
    }
    impl_->transfers.emplace(easy, std::move(t));
}

// Advances the transfers without waiting for the network, then finishes those libcurl reports as
// done. Callbacks run inside this call.
void WebTransfers::pump() {
    if (!impl_->multi || impl_->transfers.empty())
        return;
    const Curl& curl = *impl_->curl;
    int running = 0;
    curl.multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl.multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        // Both values are copied now because the message does not survive the removal of its
        // handle.
        CURL* easy = msg->easy_handle;
        const CURLcode result = msg->data.result;
        auto it = impl_->transfers.find(easy);
        if (it == impl_->transfers.end())
            continue;
        // The transfer leaves the map before its callback runs, so the callback may call start()
        // and add a new one. No iterator is held across that call.
        std::unique_ptr<Impl::Transfer> t = std::move(it->second);
        impl_->transfers.erase(it);
        long status = 0;
        // Must be read before the handle is cleaned up; it stays 0 when no HTTP answer came.
        curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl.multi_remove_handle(impl_->multi, easy);
        curl.easy_cleanup(easy);

        std::string why;
        // Tested first because an abort by write() also arrives as a failed result, whose text
        // would hide the real reason.
        if (t->overCap || result == CURLE_FILESIZE_EXCEEDED) {
            why = "reply larger than " + std::to_string(t->cap) + " bytes";
        } else if (result != CURLE_OK) {
            // The buffer holds libcurl's detailed message when it wrote one; otherwise the general
            // text for the code is used.
            why = t->error[0] ? t->error : curl.easy_strerror(result);
        } else if (status < 200 || status >= 300) {
            why = "HTTP status " + std::to_string(status);
        }
        WebReply reply;
        reply.status = status;
        if (!why.empty())
            reply.error = why;
        else
            reply.body = std::make_shared<const std::vector<std::uint8_t>>(std::move(t->body));
        // The body was set only when `why` stayed empty, so WebReply::ok() agrees with `error`.
        t->done(reply);
    }
}

}  // namespace platform
