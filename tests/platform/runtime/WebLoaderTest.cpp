#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pugixml.hpp>
#include <thread>

#include "platform/base/Log.h"
#include "platform/runtime/Loader.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/NativeStage.h"

namespace {

using platform::Loader;

// A loopback server on a free port, with the replies the tests need.
class LoopbackServer {
  public:
    LoopbackServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello web", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<error>not here</error>", "text/xml");
        });
        server_.Get("/xml", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<games><game id=\"1\"/></games>", "text/xml");
        });
        server_.Get("/not-xml", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"games\": [1, 2]}", "application/json");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "text/plain");
        });
        server_.Get("/moved",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the reply until the test ends (or 10 s), far beyond the client's limit.
            std::unique_lock<std::mutex> lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
            res.set_content("too late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The socket already listens: requests wait in its backlog until the accept loop runs.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop() that comes before the accept loop has begun is lost and the join would wait for ever.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

  private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

struct WebFixture : ::testing::Test {
    LoopbackServer server;
    platform::MainQueue queue;
    platform::ManualClock clock;
    platform::NativeStage stage;
    platform::MainLoop loop{clock, stage, queue};
    Loader loader{queue};
    std::vector<std::string> logLines;
    std::mutex logMutex;
    platform::ScopedLogSink sink{[this](std::string_view channel, std::string_view message) {
        std::lock_guard<std::mutex> lock(logMutex);
        logLines.push_back(std::string(channel) + ": " + std::string(message));
    }};

    WebFixture() {
        loop.setLoader(&loader);
        loader.setWebTimeouts({2000, 500});
    }
    // Frames until every request has called back (bounded, so a fault fails instead of hanging).
    void runUntilDone() {
        for (int i = 0; i < 4000 && loader.inFlight() > 0; ++i) {
            loop.runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(loader.inFlight(), 0u) << "requests still running";
    }
    bool logged(const std::string& needle) {
        std::lock_guard<std::mutex> lock(logMutex);
        for (const auto& l : logLines) {
            if (l.find(needle) != std::string::npos)
                return true;
        }
        return false;
    }
};

TEST_F(WebFixture, RepliesBecomeDataOrNull) {
    ASSERT_GT(server.port(), 0);
    loader.setMaxBodyBytes(1024);
    struct Case {
        std::string path;
        const char* expected;  // null: the callback gets null
    };
    const std::vector<Case> cases = {
        {"/ok", "hello web"},  {"/moved", "hello web"},
        {"/missing", nullptr},  // a 404 carries a body, but it is not the file
        {"/big", nullptr},      // over the size cap
        {"/slow", nullptr},     // beyond the total time limit
    };
    std::vector<std::string> got(cases.size(), "not called");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        loader.loadText(server.url(cases[i].path), [&got, i](auto text) { got[i] = text ? *text : "null"; });
    }
    runUntilDone();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(got[i], cases[i].expected ? cases[i].expected : "null") << cases[i].path;
        if (!cases[i].expected) {
            EXPECT_TRUE(logged("load failed: " + server.url(cases[i].path))) << cases[i].path;
        }
    }
}

TEST_F(WebFixture, XmlOfANonXmlBodyIsNull) {
    std::shared_ptr<const pugi::xml_document> good, bad = std::make_shared<pugi::xml_document>();
    int calls = 0;
    loader.loadXml(server.url("/xml"), [&](auto doc) {
        good = doc;
        ++calls;
    });
    loader.loadXml(server.url("/not-xml"), [&](auto doc) {
        bad = doc;
        ++calls;
    });
    runUntilDone();
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(good);
    EXPECT_STREQ(good->document_element().child("game").attribute("id").value(), "1");
    EXPECT_FALSE(bad);
    EXPECT_TRUE(logged(server.url("/not-xml")));
}

TEST_F(WebFixture, ReplyArrivesThroughTheQueueNotInsidePump) {
    bool called = false;
    loader.loadBytes(server.url("/ok"), [&](auto) { called = true; });
    // Pump by hand until the transfer finished: the callback must still wait for the queue.
    for (int i = 0; i < 4000 && queue.pending() == 0; ++i) {
        loader.pump();
        EXPECT_FALSE(called);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(queue.pending(), 1u);
    EXPECT_FALSE(called);
    queue.drain();
    EXPECT_TRUE(called);
}

TEST_F(WebFixture, ConnectionRefusedCallsBackWithNull) {
    // A port that was free a moment ago: nothing listens there now.
    int freePort = 0;
    {
        httplib::Server probe;
        freePort = probe.bind_to_any_port("127.0.0.1");
    }
    const std::string address = "http://127.0.0.1:" + std::to_string(freePort) + "/ok";
    bool wasNull = false;
    loader.loadBytes(address, [&](auto bytes) { wasNull = bytes == nullptr; });
    runUntilDone();
    EXPECT_TRUE(wasNull);
    EXPECT_TRUE(logged("load failed: " + address));
}

}  // namespace
