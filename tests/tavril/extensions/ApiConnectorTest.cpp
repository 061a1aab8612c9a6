/*
 * Drives VelmoraApiConnector against a small HTTP server inside the test process and checks both
 * ends: what the server received and which callback ran. Calls only start a request; nothing is
 * delivered until the test pumps the loader and the main queue, which runUntilDone does. The tests
 * cover the form and path of each operation, escaping of ids, refusal of requests without a
 * target, handling of replies, timeouts and a client that goes away before its answer.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "tavril/FrameworkFixture.h"
#include "tavril/extensions/LoopbackApi.h"

namespace {

using Fields = std::map<std::string, std::string>;

// GoogleTest builds a new fixture for each test, so each has its own server with an empty list of
// seen requests. The server is a member and therefore runs before SetUp asks for its address.
class ApiConnector : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        configure(server.base());
    }
    // The limits are small on purpose: 400 ms for a reply keeps the slow-server test short, and
    // 1024 bytes lets a modest body go over the cap. Tests call this again when they change the
    // address or reset the add-ons.
    void configure(const std::string& domain) {
        VelmoraServiceSettings s;
        s.apiDomain = domain;
        s.apiConnectTimeoutMs = 2000;
        s.apiTimeoutMs = 400;
        s.apiMaxReplyBytes = 1024;
        api().setSettings(s);
    }
    static VelmoraApiConnector& api() { return VelmoraGameFrameworkAddons::instance().apiConnector(); }

    // Frames of the main loop until every request has called back (bounded).
    void runUntilDone() {
        auto& loader = VelmoraGameFrameworkAddons::instance().loader();
        // Both conditions are needed: a transfer can be finished while its callback still waits in
        // the main queue. With 2 ms of sleep a round, 3000 rounds last at least 6 seconds, well
        // beyond the 400 ms and 2000 ms timeouts, so a hang ends in a failure and not an endless
        // loop.
        for (int i = 0; i < 3000 && (loader.inFlight() > 0 || platform::MainQueue::main().pending() > 0);
             ++i) {
            loader.pump();
            platform::MainQueue::main().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(loader.inFlight(), 0u) << "requests still running";
    }

    // Callbacks that record what they got.
    struct Outcome {
        std::vector<nlohmann::json> replies;
        std::vector<std::string> errors;
    };
    // Holds the outcome by reference, so the Outcome must live until the request has called back.
    // That is why the tests finish with runUntilDone before it goes out of scope.
    VelmoraApiConnector::Success ok(Outcome& o) {
        return [&o](const nlohmann::json& v) { o.replies.push_back(v); };
    }
    VelmoraApiConnector::Failure failed(Outcome& o) {
        return [&o](const std::string& e) { o.errors.push_back(e); };
    }

    LoopbackApi server;
};

const VelmoraApiConnector::Player kPlayer{std::string("42"), std::string("Ann Lee"),
                                          std::string("ann@example.org")};

// All five calls are started before any frame runs, so they also show that several requests can be
// under way together.
TEST_F(ApiConnector, EachOperationPostsItsFormToItsPath) {
    struct Case {
        std::function<void()> call;
        std::string target;
        Fields fields;
    };
    const std::string hash = "4f7c2a9e1b3d5f60718293a4b5c6d7e8";
    const std::vector<Case> cases = {
        {[&] { api().activateNatififivation(hash, "reg-1", "", "Hurry! Birds Attacking!", 86400000); },
         "/api/notification/set",
         {{"device_id", "reg-1"},
          {"os", "android"},
          {"title", ""},
          {"message", "Hurry! Birds Attacking!"},
          {"delay", "86400000"},
          {"app_id", hash}}},
        {[&] { api().deactivateAllNatififivation(hash, "reg-1"); },
         "/api/notification/delete",
         {{"device_id", "reg-1"}, {"app_id", hash}}},
        {[&] { api().connect("app7", "secret-token", kPlayer); },
         "/api/app7/42/connect",
         {{"email", "ann@example.org"}, {"name", "Ann Lee"}, {"token", "secret-token"}}},
        {[&] {
             // The nested braces build an object and not a list: level "3" of group "1" with the
             // value 250. It travels as JSON text inside a single form field.
             api().save("app7", "secret-token", kPlayer, nlohmann::json{{"1", {{"3", 250}}}});
         },
         "/api/app7/42/score",
         {{"data", R"({"1":{"3":250}})"}, {"os", "android"}}},
        {[&] {
             // The ids go into the address, joined by commas, and the POST body stays empty, which
             // is why no content type is checked for this case.
             api().getFriendsData("app7", "secret-token", kPlayer, nlohmann::json{11, 12, 13});
         },
         "/api/app7/42/friends?friends=11,12,13",
         {}},
    };
    for (const auto& c : cases) c.call();
    runUntilDone();
    // Requests may arrive in any order, so each case looks for its own target instead of relying
    // on an index. The equal count makes sure that nothing extra was sent.
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), cases.size());
    for (const auto& c : cases) {
        bool found = false;
        for (const auto& s : seen) {
            if (s.target != c.target)
                continue;
            found = true;
            EXPECT_EQ(s.method, "POST") << c.target;
            EXPECT_EQ(s.fields, c.fields) << c.target;
            if (c.fields.empty()) {
                EXPECT_TRUE(s.body.empty()) << c.target;
            } else {
                EXPECT_EQ(s.contentType, "application/x-www-form-urlencoded") << c.target;
            }
        }
        EXPECT_TRUE(found) << c.target;
    }
    // Secrets are never written out; other values are.
    for (const auto& l : lines) {
        EXPECT_EQ(l.message.find("secret-token"), std::string::npos) << l.message;
        EXPECT_EQ(l.message.find(hash), std::string::npos) << l.message;
        EXPECT_EQ(l.message.find("reg-1"), std::string::npos) << l.message;
        EXPECT_EQ(l.message.find("ann@example.org"), std::string::npos) << l.message;
    }
    // The name of a secret parameter is still logged, which keeps the trace useful; only its value
    // is held back.
    EXPECT_TRUE(logged("Params: token", "debug"));
    EXPECT_TRUE(logged("Params: name Ann Lee", "debug"));
}

TEST_F(ApiConnector, TheOperatingSystemIsIosOnlyOnIos) {
    auto profile = desktop();
    profile.version = "IOS 1,0,0,0";
    profile.osName = "iPhone OS 9.3";
    install(profile);
    // The connector is reached through the add-ons instance, so after this reset the settings made
    // in SetUp have to be applied again.
    VelmoraGameFrameworkAddons::resetForTests();
    configure(server.base());
    api().deactivateAllNatififivation("a", "r");
    api().activateNatififivation("a", "r", "", "m", 5);
    runUntilDone();
    // Only the call that sets a notification carries an "os" field. Two requests are sent, yet
    // exactly one value is expected.
    std::vector<std::string> os;
    for (const auto& s : server.seen()) {
        if (auto it = s.fields.find("os"); it != s.fields.end())
            os.push_back(it->second);
    }
    EXPECT_EQ(os, std::vector<std::string>{"ios"});
}

TEST_F(ApiConnector, IdsFromOutsideAreEscapedAndCannotRewriteTheRequest) {
    const VelmoraApiConnector::Player sly{std::string("1/../../notification/delete?x="), std::string("n"),
                                          std::nullopt};
    // In a path, "/" must become %2F and "?" %3F. Left as they are, this player id would turn the
    // address into that of another operation.
    api().connect("app&id", "t", sly);
    // Inside the id "&" and "=" are escaped, so "7&admin=1" cannot add a parameter of its own. The
    // commas between ids stay plain, and the null and the empty text are left out: four entries
    // give two ids.
    api().getFriendsData("app", "t", kPlayer, nlohmann::json{"7&admin=1", 8, nullptr, ""});
    runUntilDone();
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& s : seen) {
        // The length is tested first because size() - 8 would wrap round for a shorter path;
        // "/connect" has 8 characters.
        if (s.path.size() >= 8 && s.path.substr(s.path.size() - 8) == "/connect") {
            EXPECT_EQ(s.target, "/api/app%26id/1%2F..%2F..%2Fnotification%2Fdelete%3Fx%3D/connect");
            // A player without an e-mail still sends the field, with an empty value.
            EXPECT_EQ(s.fields.at("email"), "");
        } else {
            EXPECT_EQ(s.target, "/api/app/42/friends?friends=7%26admin%3D1,8");
            EXPECT_EQ(s.query, (std::map<std::string, std::string>{{"friends", "7&admin=1,8"}}));
        }
    }
}

TEST_F(ApiConnector, RequestsThatNameNobodyFailWithoutBeingSent) {
    // Three ways of naming nobody: no player at all, an empty list of friends, and an object where
    // a list is expected. Each must report its own failure, hence three errors.
    Outcome o;
    api().connect("app", "t", std::nullopt, ok(o), failed(o));
    api().getFriendsData("app", "t", kPlayer, nlohmann::json::array(), ok(o), failed(o));
    api().getFriendsData("app", "t", kPlayer, nlohmann::json{{"a", 1}}, ok(o), failed(o));
    EXPECT_TRUE(o.errors.empty());  // never inside the call
    runUntilDone();
    EXPECT_EQ(o.errors, std::vector<std::string>(3, "httpRequestError"));
    // The requests are turned down before the network, so the server must not have seen any of
    // them.
    EXPECT_TRUE(server.seen().empty());
}

TEST_F(ApiConnector, RepliesReachTheSuccessCallbackOnlyAsAnObjectOrAList) {
    struct Case {
        LoopbackApi::Reply reply;
        std::optional<nlohmann::json> delivered;  // none: the error callback
        bool parseLine;
    };
    // The parse line belongs to replies with status 200 whose body is no usable object or list;
    // brackets nested 100 deep count as such too. A 500 fails without the body being parsed,
    // although it is valid JSON. The last body is 2010 bytes long, over the cap of 1024, and also
    // fails before parsing.
    const std::vector<Case> cases = {
        {{200, R"({"ok":true,"id":5})"}, nlohmann::json{{"ok", true}, {"id", 5}}, false},
        {{200, "[1,2]"}, nlohmann::json{1, 2}, false},
        {{200, ""}, std::nullopt, true},
        {{200, "{\"ok\": tru"}, std::nullopt, true},
        {{200, "\"just a text\""}, std::nullopt, true},
        {{200, std::string(100, '[') + std::string(100, ']')}, std::nullopt, true},
        {{500, R"({"error":"down"})"}, std::nullopt, false},
        {{200, "{\"pad\":\"" + std::string(2000, 'x') + "\"}"}, std::nullopt, false},  // over the cap
    };
    for (const auto& c : cases) {
        lines.clear();
        // The path is the same for every case, so each one replaces the scripted reply, and the
        // cleared log shows only its own parse line.
        server.reply("/api/notification/delete", c.reply);
        Outcome o;
        api().deactivateAllNatififivation("a", "r", ok(o), failed(o));
        runUntilDone();
        if (c.delivered) {
            EXPECT_EQ(o.replies, std::vector<nlohmann::json>{*c.delivered}) << c.reply.body;
            EXPECT_TRUE(o.errors.empty());
        } else {
            EXPECT_TRUE(o.replies.empty()) << c.reply.body;
            EXPECT_EQ(o.errors, std::vector<std::string>{"httpRequestError"}) << c.reply.body;
        }
        bool parseLine = false;
        // rfind with position 0 looks only at the start of the text, so this is a test for a
        // prefix.
        for (const auto& m : messages("debug")) parseLine |= m.rfind("request error parse", 0) == 0;
        EXPECT_EQ(parseLine, c.parseLine) << c.reply.body;
    }
}

TEST_F(ApiConnector, ASlowServerAndAMissingOneEndInTheErrorCallbackOnce) {
    Outcome slow;
    // The added path segment selects the server's slow answer, which has to run into the 400 ms
    // limit. The caller sees the same error text as for any other failure.
    configure(server.base() + "/slow");
    api().deactivateAllNatififivation("a", "r", ok(slow), failed(slow));
    runUntilDone();
    EXPECT_TRUE(slow.replies.empty());
    EXPECT_EQ(slow.errors, std::vector<std::string>{"httpRequestError"});

    Outcome gone;
    // Nothing is expected to listen on this port, so connecting itself fails, not the wait for a
    // reply.
    configure("http://127.0.0.1:1/api");
    api().deactivateAllNatififivation("a", "r", ok(gone), failed(gone));
    runUntilDone();
    EXPECT_EQ(gone.errors, std::vector<std::string>{"httpRequestError"});
    EXPECT_TRUE(gone.replies.empty());
}

// Covers both ways to an answer: the first request goes to the server, the second has no player
// and would fail without being sent. Neither may reach its callback after the client is reset,
// since a callback could refer to objects that no longer exist.
TEST_F(ApiConnector, NothingIsDeliveredOnceTheClientIsGone) {
    Outcome o;
    api().deactivateAllNatififivation("a", "r", ok(o), failed(o));
    api().connect("a", "t", std::nullopt, ok(o), failed(o));
    // Must come before any frame is pumped; otherwise the answers could already have been
    // delivered.
    VelmoraApiConnector::resetForTests();
    runUntilDone();
    EXPECT_TRUE(o.replies.empty());
    EXPECT_TRUE(o.errors.empty());
}

}  // namespace
