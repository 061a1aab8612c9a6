// An https request may follow https redirects only: a redirect to plain http would hand what the
// request asked for over an unprotected line. A loopback https server with the fixture certificate
// (a test-only key pair for 127.0.0.1) stands in for a web service.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/base/Log.h"
#include "platform/runtime/Loader.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/NativeStage.h"

namespace {

namespace fs = std::filesystem;
using platform::Loader;

// Tests run in their source folder.
const fs::path kCert = fs::absolute("fixtures/tls-test-cert.pem");
const fs::path kKey = fs::absolute("fixtures/tls-test-key.pem");

// Owns a server together with the thread that serves it, so leaving the scope stops the server and
// joins the thread. Handlers are registered on the public server member before start() is called.
template <class Server>
class Running {
  public:
    // Passes its arguments on to the server's constructor, so the one template holds a plain
    // Server made from nothing and an SSLServer made from certificate and key paths.
    template <class... Args>
    explicit Running(Args&&... args) : server(std::forward<Args>(args)...) {}
    void start() {
        // Bound on the caller's thread, so the port is already known when start() returns, and
        // addresses can be built from it straight away.
        port = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
    }
    ~Running() {
        server.stop();
        // A server that was never started has no thread, as when the certificate check below ends
        // the test before secure.start(). Joining it would throw.
        if (thread_.joinable())
            thread_.join();
    }
    Server server;
    int port = -1;

  private:
    std::thread thread_;
};

TEST(SecureRedirect, HttpsRequestRedirectedToPlainHttpIsRefused) {
    Running<httplib::Server> plain;
    plain.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("sent in the clear", "text/plain");
    });
    plain.start();
    Running<httplib::SSLServer> secure(kCert.c_str(), kKey.c_str());
    // False when the certificate or key could not be loaded; stopping here keeps that from showing
    // up later as failed requests.
    ASSERT_TRUE(secure.server.is_valid());
    const std::string plainOk = "http://127.0.0.1:" + std::to_string(plain.port) + "/ok";
    secure.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("sent protected", "text/plain");
    });
    // The redirect target holds the plain server's port, so that server has to be started before
    // this handler is made.
    secure.server.Get(
        "/down", [plainOk](const httplib::Request&, httplib::Response& res) { res.set_redirect(plainOk); });
    secure.server.Get("/moved",
                      [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    secure.start();
    ASSERT_GT(plain.port, 0);
    ASSERT_GT(secure.port, 0);
    const std::string base = "https://127.0.0.1:" + std::to_string(secure.port);

    platform::MainQueue queue;
    platform::ManualClock clock;
    platform::NativeStage stage;
    platform::MainLoop loop{clock, stage, queue};
    Loader loader{queue};
    loop.setLoader(&loader);
    loader.setWebTimeouts({2000, 2000});
    // The certificate the server presents is also given as the authority to check it against.
    loader.setCertificateAuthorities(kCert);
    std::mutex logMutex;
    std::vector<std::string> lines;
    platform::ScopedLogSink sink([&](std::string_view, std::string_view m) {
        std::lock_guard<std::mutex> lock(logMutex);
        lines.emplace_back(m);
    });

    struct Case {
        std::string address;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {base + "/ok", "sent protected"},
        {base + "/moved", "sent protected"},  // https to https is followed
        {base + "/down", "null"},
        {plainOk, "sent in the clear"},  // plain requests are not affected
    };
    // Differs from "null", so a callback that never ran is told apart from one that got no text.
    std::vector<std::string> got(cases.size(), "not called");
    for (std::size_t i = 0; i < cases.size(); ++i)
        loader.loadText(cases[i].address, [&got, i](auto text) { got[i] = text ? *text : "null"; });
    // Bounded: 4000 rounds of 2 ms give at least 8 s, after which the assertion below fails
    // instead of the test hanging.
    for (int i = 0; i < 4000 && loader.inFlight() > 0; ++i) {
        loop.runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(loader.inFlight(), 0u);
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i], cases[i].expected) << cases[i].address;
    std::lock_guard<std::mutex> lock(logMutex);
    bool logged = false;
    // The log has to name the address that was asked for, not the plain one it was redirected to.
    for (const auto& l : lines) logged = logged || l.find(base + "/down") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
