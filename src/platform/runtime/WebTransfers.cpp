#include "platform/runtime/WebTransfers.h"

#include <curl/curl.h>

#include <cctype>

#include <map>
#include <mutex>

namespace platform {

namespace {

constexpr long kMaxRedirects = 5;

void initCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct WebTransfers::Impl {
    struct Transfer {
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
                curl_slist_free_all(headers);
        }
    };

    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;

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

    ~Impl() {
        for (auto& [easy, t] : transfers) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        if (multi)
            curl_multi_cleanup(multi);
    }
};

WebTransfers::WebTransfers() : impl_(std::make_unique<Impl>()) {}

WebTransfers::~WebTransfers() = default;

void WebTransfers::start(const WebRequest& request, Done done) {
    auto fail = [&](const std::string& why) {
        WebReply reply;
        reply.error = why;
        done(reply);
    };
    initCurl();
    if (!impl_->multi)
        impl_->multi = curl_multi_init();
    CURL* easy = curl_easy_init();
    if (!impl_->multi || !easy) {
        if (easy)
            curl_easy_cleanup(easy);
        return fail("cannot start a web request");
    }
    const WebTimeouts timeouts = request.timeouts.value_or(WebTimeouts{});
    auto t = std::make_unique<Impl::Transfer>();
    t->address = request.address;
    t->cap = request.maxBodyBytes.value_or(0);
    t->done = std::move(done);
    curl_easy_setopt(easy, CURLOPT_URL, request.address.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect may not take a secure request to plain http.
    std::string scheme = request.address.substr(0, 6);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https:" ? "https" : "http,https");
    if (request.method == "POST") {
        t->postBody = request.body.value_or(std::string());
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->postBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
        if (request.body && !request.contentType.empty())
            t->headers = curl_slist_append(t->headers, ("Content-Type: " + request.contentType).c_str());
        // No "Expect: 100-continue" round trip for small forms.
        t->headers = curl_slist_append(t->headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    } else {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.certificateAuthorities.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, request.certificateAuthorities.c_str());
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Trufflebash/1.0");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        WebReply reply;
        reply.error = "cannot start a web request";
        auto finish = std::move(t->done);
        finish(reply);
        return;
    }
    impl_->transfers.emplace(easy, std::move(t));
}

void WebTransfers::pump() {
    if (!impl_->multi || impl_->transfers.empty())
        return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        CURL* easy = msg->easy_handle;
        const CURLcode result = msg->data.result;
        auto it = impl_->transfers.find(easy);
        if (it == impl_->transfers.end())
            continue;
        std::unique_ptr<Impl::Transfer> t = std::move(it->second);
        impl_->transfers.erase(it);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_multi_remove_handle(impl_->multi, easy);
        curl_easy_cleanup(easy);

        std::string why;
        if (t->overCap || result == CURLE_FILESIZE_EXCEEDED) {
            why = "reply larger than " + std::to_string(t->cap) + " bytes";
        } else if (result != CURLE_OK) {
            why = t->error[0] ? t->error : curl_easy_strerror(result);
        } else if (status < 200 || status >= 300) {
            why = "HTTP status " + std::to_string(status);
        }
        WebReply reply;
        reply.status = status;
        if (!why.empty())
            reply.error = why;
        else
            reply.body = std::make_shared<const std::vector<std::uint8_t>>(std::move(t->body));
        t->done(reply);
    }
}

}  // namespace platform
