/*
 * Checks that libcurl is opened only when a request needs it, and that requests still get an
 * answer when it cannot be opened. Requests go to a loopback port that refuses them, so the
 * replies are failures in both tests. With the library present, a reply comes from pumping after
 * start(); without it, the callback runs inside start().
 */
#include "platform/runtime/WebTransfers.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::WebReply;
using platform::WebRequest;
using platform::WebTransfers;

// RTLD_NOLOAD yields a handle only if the library is already loaded, so asking does not load it. A
// handle obtained this way adds a reference, which dlclose gives back.
bool curlInProcess() {
    void* library = dlopen(WebTransfers::kCurlLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (library)
        dlclose(library);
    return library != nullptr;
}

// Nothing listens on port 1 of the loopback: the request fails fast, without leaving the machine.
WebRequest refusedRequest(const std::string& method) {
    WebRequest request;
    request.address = "http://127.0.0.1:1/" + method;
    request.method = method;
    if (method == "POST")
        request.body = "a=1";
    request.timeouts = platform::WebTimeouts{2000, 4000};
    request.maxBodyBytes = 1024;
    return request;
}

TEST(WebTransfers, LibcurlIsOpenedByTheFirstRequestNotBefore) {
    if (curlInProcess())
        GTEST_SKIP() << "an earlier request in this process opened libcurl";
    WebTransfers web;
    web.pump();
    EXPECT_FALSE(curlInProcess()) << "no request yet";
    std::vector<WebReply> replies;
    web.start(refusedRequest("GET"), [&](const WebReply& reply) { replies.push_back(reply); });
    // Checked before any pump, which shows that start() itself opens the library.
    EXPECT_TRUE(curlInProcess());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (replies.empty() && std::chrono::steady_clock::now() < until) {
        web.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_FALSE(replies[0].ok());
    EXPECT_FALSE(replies[0].error.empty());
}

TEST(WebTransfers, WithoutLibcurlEveryRequestFailsSayingWhy) {
    const std::string missing = "libcurl-not-installed.so.4";
    WebTransfers web(missing);
    // The second GET shows that a request after earlier failed ones gets the same full answer.
    for (const char* method : {"GET", "POST", "GET"}) {
        SCOPED_TRACE(method);
        std::vector<WebReply> replies;
        web.start(refusedRequest(method), [&](const WebReply& reply) { replies.push_back(reply); });
        ASSERT_EQ(replies.size(), 1u) << "answered inside start";
        EXPECT_FALSE(replies[0].ok());
        EXPECT_EQ(replies[0].status, 0);
        EXPECT_NE(replies[0].error.find("web requests need " + missing + ", which cannot be opened"),
                  std::string::npos)
            << replies[0].error;
        // Pumping afterwards must not deliver the same reply a second time.
        web.pump();
        EXPECT_EQ(replies.size(), 1u);
    }
}

}  // namespace
