/*
 * Checks the Facebook user record and two connectors, one over a device extension and one over
 * functions of the web page, with fakes in place of both services. On the device, requests wait in
 * a queue and a test answers the one in flight with respond() or fail(), which lets the next one
 * go. On the web, the page's functions return their answers directly, except for invites, which
 * are answered later through a callback. Both connectors announce the player and the friends list
 * with the same events, which the shared fixture records in order. The fake has to be in the
 * extension registry before init() is called.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "FakeSocialServices.h"
#include "OnlineFixture.h"

namespace {

using json = nlohmann::json;
using Users = IVelmoraFaceBookInterface::Users;

// Shared by the record tests and both connector fixtures. Listening is a separate step, because
// the connector to listen to is known only once the profile and the extension are in place.
class Social : public OnlineFixture {
  protected:
    // Call it before init(): the web connector sends both events before init() returns, so a later
    // listener would miss them. The connections are kept in the fixture along with the list they
    // write to.
    void listen(IVelmoraFaceBookInterface& connector) {
        for (const char* type : {VelmoraGameFrameworkAddonsEvents::FACEBOOK_ON_USER_INFO_READY,
                                 VelmoraGameFrameworkAddonsEvents::FACEBOOK_ON_FRINEDS_LIST_READY}) {
            connections.push_back(
                connector.addEventListener(type, [this, type](const auto&) { events.push_back(type); }));
        }
    }
    // A record without a name shows up as "?", so it still takes its place in the comparison
    // instead of vanishing from it.
    static std::vector<std::string> names(const Users& users) {
        std::vector<std::string> out;
        for (const auto& u : users) out.push_back(u->name().value_or("?"));
        return out;
    }
    // Holds the event names in the order they came; tests clear it when they begin a second round.
    std::vector<std::string> events;
    std::vector<platform::Connection> connections;
};

// --- the user record ----------------------------------------------------------------------------------

TEST_F(Social, UserRecordsReadObjectsAndTextAlikeAndDropWhatIsNotAnObject) {
    // One way of making a record and what it should read. An empty optional means the field must
    // be absent, and traced tells whether the parse failure must be in the log.
    struct Case {
        const char* name;
        std::function<VelmoraFaceBookUser()> make;
        std::optional<std::string> id, userName, email;
        bool traced;
    };
    // Numeric ids come out as text. The big one lies above 2^53 (9007199254740992) and is odd, so
    // a detour through a double would change its last digit. "[1]" is valid JSON and is therefore
    // not traced, although it gives a record without fields; "{id: 7" does not parse and is
    // traced.
    const std::vector<Case> cases = {
        {"object",
         [] {
             return VelmoraFaceBookUser(std::make_shared<json>(json{{"id", 42}, {"name", "Ann"}}));
         },
         "42", "Ann", std::nullopt, false},
        {"text", [] { return VelmoraFaceBookUser(std::string(R"({"id":7,"email":"a@b.c"})")); }, "7",
         std::nullopt, "a@b.c", false},
        {"big id stays exact", [] { return VelmoraFaceBookUser(std::string(R"({"id":10153981234567891})")); },
         "10153981234567891", std::nullopt, std::nullopt, false},
        {"not JSON", [] { return VelmoraFaceBookUser(std::string("{id: 7")); }, std::nullopt, std::nullopt,
         std::nullopt, true},
        {"an array", [] { return VelmoraFaceBookUser(std::string("[1]")); }, std::nullopt, std::nullopt,
         std::nullopt, false},
        {"null object", [] { return VelmoraFaceBookUser(std::shared_ptr<json>()); }, std::nullopt,
         std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so a trace left by an earlier one cannot answer for this one.
        lines.clear();
        const auto user = c.make();
        EXPECT_EQ(user.id(), c.id) << c.name;
        EXPECT_EQ(user.name(), c.userName) << c.name;
        EXPECT_EQ(user.email(), c.email) << c.name;
        EXPECT_EQ(user.link(), std::nullopt) << c.name;
        EXPECT_EQ(logged("Can't parse JSON user data from facebook", "debug"), c.traced) << c.name;
    }
    // An object keeps being the record's own: no copy is taken.
    auto object = std::make_shared<json>(json{{"id", 1}});
    VelmoraFaceBookUser user(object);
    (*object)["name"] = "Bo";
    // The name was put in after the record was made, so the fields are read from the shared object
    // at each call and not kept from the start.
    EXPECT_EQ(user.name(), "Bo");
}

// The arguments come as width, then height, while the link names the height first: getPicture(50,
// 80) gives height=80 and width=50. An id is percent-encoded, so the slash and the question mark
// in "../me?x" cannot split the path or begin a query.
TEST_F(Social, PictureLinksPutTheHeightFirstAndScoresLiveInMemory) {
    VelmoraFaceBookUser user(std::make_shared<json>(json{{"id", 42}}));
    EXPECT_EQ(user.getPicture(), "https://graph.example.test/42/picture?height=100&width=100");
    EXPECT_EQ(user.getPicture(50, 80), "https://graph.example.test/42/picture?height=80&width=50");
    VelmoraFaceBookUser odd(std::make_shared<json>(json{{"id", "../me?x"}}));
    EXPECT_EQ(odd.getPicture(), "https://graph.example.test/..%2Fme%3Fx/picture?height=100&width=100");

    // A score that was never set reads as 0. Scores are kept under the pair of both keys, so
    // neither ("1", "4") nor ("2", "3") sees the value stored under ("1", "3").
    EXPECT_EQ(user.getScore("1", "3"), 0);
    user.setScore("1", "3", 250);
    EXPECT_EQ(user.getScore("1", "3"), 250);
    EXPECT_EQ(user.getScore("1", "4"), 0);
    EXPECT_EQ(user.getScore("2", "3"), 0);
    // The last value set is kept, even when it is lower than the one before: 90 replaces 250.
    user.setScore("1", "3", 90);
    EXPECT_EQ(user.getScore("1", "3"), 90);
}

// --- the device connector -----------------------------------------------------------------------------

class DeviceSocial : public Social {
  protected:
    // The fake goes into the registry before mobile() is first asked for, so the connector finds
    // it whenever it looks. Tests that call resetFramework() have to fetch the connector again.
    void SetUp() override {
        Social::SetUp();
        fb = std::make_shared<FakeFacebook>();
        platform::ExtensionRegistry::instance().put(VelmoraFaceBookMobile::EXTENSION, fb);
        listen(mobile());
    }
    static VelmoraFaceBookMobile& mobile() { return VelmoraFaceBookMobile::instance(); }
    std::shared_ptr<FakeFacebook> fb;
};

TEST_F(DeviceSocial, InitWithALoggedInUserAsksForThePlayerThenTheFriendsOneAtATime) {
    // Set before init(), because init() asks for the player and the friends only when a user is
    // already logged in.
    fb->loggedIn = true;
    mobile().init("app-1");
    EXPECT_TRUE(mobile().isSupport());
    EXPECT_EQ(fb->version, "v2.6");
    EXPECT_TRUE(logged("hash key = HASH", "debug"));
    EXPECT_EQ(fb->sent, std::vector<std::string>{VelmoraFaceBookMobile::MY_INFO});
    // The friends request waits behind the one for the player; the request in flight is not
    // counted.
    EXPECT_EQ(mobile().waitingRequests(), 1u);
    // The answer ends the first request. The player's event is sent and the friends request goes
    // out within this call, but the friends event is still missing, as that request has no answer
    // yet.
    fb->respond({{"id", "5"}, {"name", "Me"}, {"email", "me@example.test"}});
    EXPECT_EQ(events, std::vector<std::string>{"on_user_ready"});
    ASSERT_TRUE(mobile().me());
    EXPECT_EQ(mobile().me()->email(), "me@example.test");
    EXPECT_EQ(fb->sent.back(), VelmoraFaceBookMobile::FRIENDS);
    EXPECT_EQ(mobile().appID(), "app-1");
    EXPECT_EQ(mobile().token(), "token-1");
}

TEST_F(DeviceSocial, FriendsFollowThePagesAndTheListIsReadyOnceAfterTheLast) {
    // Nobody is logged in, so init() sends nothing of its own and the friends request below is the
    // first in the queue.
    mobile().init("app");
    std::vector<Users> answered;
    std::vector<std::string> errors;
    mobile().getFriendsInfo(
        std::nullopt, [&](const Users& u) { answered.push_back(u); },
        [&](const std::string& e) { errors.push_back(e); });
    // The link to the next page is cut down to a path for the service: the graph address and the
    // "/v2.6" part go, and "/me/friends?after=X" remains.
    fb->respond({{"data", {{{"id", 1}, {"name", "A"}}, {{"id", 2}, {"name", "B"}}}},
                 {"paging", {{"next", "https://graph.example.test/v2.6/me/friends?after=X"}}}});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(fb->sent.back(), "/me/friends?after=X");
    fb->respond({{"data", {{{"id", 3}, {"name", "C"}}}}});
    EXPECT_EQ(events, std::vector<std::string>{"on_friend_list_ready"});
    // The handler is called once with the friends of both pages together, not once for each page.
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(names(answered[0]), (std::vector<std::string>{"A", "B", "C"}));

    // A second page that fails: the event, then "On Error"; the first page stays.
    events.clear();
    // Starts a new list, so A, B and C are gone once this request has been answered. The empty
    // success handler also shows that a caller may leave it out.
    mobile().getFriendsInfo(std::nullopt, nullptr, [&](const std::string& e) { errors.push_back(e); });
    fb->respond({{"data", {{{"id", 4}, {"name", "D"}}}}, {"paging", {{"next", "https://elsewhere.test/p2"}}}});
    EXPECT_EQ(fb->sent.back(), "https://elsewhere.test/p2");  // another form stays whole
    // Code 100 does not concern the session, so no login follows. The failure ends the paging:
    // listeners still get their event, the caller gets "On Error", and the friend read from the
    // first page is kept.
    fb->fail({{"error", {{"code", 100}}}});
    EXPECT_EQ(events, std::vector<std::string>{"on_friend_list_ready"});
    EXPECT_EQ(errors, std::vector<std::string>{"On Error"});
    EXPECT_EQ(names(mobile().friendsWhoPlayToo()), std::vector<std::string>{"D"});
    EXPECT_EQ(fb->loginRequests, 0);
}

TEST_F(DeviceSocial, UserRecordsWithoutAUsableIdOrWithWrongTypesAreLoggedAndDropped) {
    mobile().init("app");
    mobile().getFriendsInfo();
    // Ids may be numbers or text, and a null email counts as absent, so the first and the last
    // entry are kept. The four between them are dropped: no id, an object as id, a number as name,
    // and a bare string.
    fb->respond({{"data",
                  {{{"id", 1}, {"name", "Good"}},
                   {{"name", "No id"}},
                   {{"id", json::object()}, {"name", "Odd id"}},
                   {{"id", 2}, {"name", 7}},
                   "not an object",
                   {{"id", "3"}, {"name", "Also good"}, {"email", nullptr}}}}});
    EXPECT_EQ(names(mobile().friendsWhoPlayToo()), (std::vector<std::string>{"Good", "Also good"}));
    std::size_t dropped = 0;
    for (const auto& m : messages("debug")) dropped += m.rfind("Facebook user dropped", 0) == 0 ? 1 : 0;
    EXPECT_EQ(dropped, 4u);

    // With a user logged in, a second init() asks for the player, and the answer below belongs to
    // that request.
    fb->loggedIn = true;
    mobile().init("app");  // asks for the player again
    fb->respond({{"name", "Nobody"}});
    EXPECT_EQ(mobile().me(), nullptr) << "a player without an id is not taken";
}

TEST_F(DeviceSocial, ALoopingNextLinkEndsAfterTheLastAllowedPage) {
    mobile().init("app");
    int ready = 0;
    mobile().getFriendsInfo(std::nullopt, [&](const Users&) { ++ready; });
    // Each answer points to the same next page, so only the page limit can end the chain. The link
    // in the last allowed answer is not followed, which makes the number of requests equal to the
    // limit, the first one included.
    for (int i = 0; i < VelmoraFaceBookMobile::kMaxFriendPages; ++i)
        fb->respond({{"data", json::array()}, {"paging", {{"next", "/me/friends?after=same"}}}});
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(fb->sent.size(), static_cast<std::size_t>(VelmoraFaceBookMobile::kMaxFriendPages));
}

// Codes 190 and -1, the latter as a number or as text, start a login when nobody is logged in. If
// the login is done, the failed request is sent again and its caller hears nothing yet; if it is
// cancelled, the caller gets "On Error". Other codes go straight to the error handler, and so does
// 190 while the user is still logged in.
TEST_F(DeviceSocial, ExpiredSessionsLogInAgainAndOtherErrorsReachTheirHandler) {
    struct Case {
        const char* name;
        json code;
        bool loggedIn;
        const char* loginEnds;  // "done", "cancelled" or null: no login expected
        std::vector<std::string> expectSent;
        std::size_t waiting;  // requests queued behind the one in flight
        bool errorHandler;
    };
    const std::vector<Case> cases = {
        // A done login sends the request again, with the player and the friends queued behind it.
        {"190, login done", 190, false, "done", {"/q", "/q"}, 2, false},
        {"-1 as text, login cancelled", "-1", false, "cancelled", {"/q"}, 0, true},
        {"-1 as a number", -1, false, "done", {"/q", "/q"}, 2, false},
        {"100", 100, false, nullptr, {"/q"}, 0, true},
        {"190 while still logged in", 190, true, nullptr, {"/q"}, 0, true},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh connector, queue and fake, so requests left waiting by the case
        // before cannot be counted here.
        resetFramework();
        fb = std::make_shared<FakeFacebook>();
        platform::ExtensionRegistry::instance().put(VelmoraFaceBookMobile::EXTENSION, fb);
        mobile().init("app");
        // Set after init(), so that init() does not send its own requests even in the case with a
        // logged-in user. "/q" is then the request that fail() ends.
        fb->loggedIn = c.loggedIn;
        fb->sent.clear();
        std::vector<std::string> answers;
        // The request goes through the friends path, whose handlers show what reached them.
        mobile().getFriendsInfo(
            "/q", [&](const Users&) { answers.push_back("ok"); },
            [&](const std::string& e) { answers.push_back(e); });
        fb->fail({{"error", {{"code", c.code}}}});
        EXPECT_EQ(fb->loginRequests, c.loginEnds ? 1 : 0) << c.name;
        // The null check has to come first, because a std::string must not be built from a null
        // pointer.
        if (c.loginEnds && std::string(c.loginEnds) == "done") {
            // The state changes before the signal, so the connector already sees a logged-in user
            // while it handles the login.
            fb->loggedIn = true;
            fb->loginDone.emit();
        } else if (c.loginEnds) {
            fb->loginCancelled.emit();
        }
        // A done login shows "/q" twice, the failed try and the repeat. The repeat is in flight,
        // so the two waiting requests are those for the player and the friends.
        EXPECT_EQ(fb->sent, c.expectSent) << c.name;
        EXPECT_EQ(mobile().waitingRequests(), c.waiting) << c.name;
        EXPECT_EQ(answers, c.errorHandler ? std::vector<std::string>{"On Error"} : std::vector<std::string>{})
            << c.name;
        if (c.loginEnds && std::string(c.loginEnds) == "done") {
            EXPECT_EQ(fb->permissions, (std::vector<std::string>{"public_profile", "user_friends", "email",
                                                                 "user_games_activity"}));
            EXPECT_EQ(fb->events, (std::vector<std::string>{"login", "logined"})) << c.name;
        }
    }
}

TEST_F(DeviceSocial, WithoutTheGraphServiceEveryRequestStillEndsAndEveryHandlerIsCalled) {
    std::vector<std::string> answers;
    // No init() has run, so there is no graph service to send to. The request still ends at once:
    // the list event is sent and the error handler is called, and a caller is not left waiting.
    mobile().getFriendsInfo(std::nullopt, nullptr, [&](const std::string& e) { answers.push_back(e); });
    EXPECT_EQ(events, std::vector<std::string>{"on_friend_list_ready"});
    mobile().login([&](bool ok) { answers.push_back(ok ? "login ok" : "login failed"); });
    mobile().logout([&](bool ok) { answers.push_back(ok ? "logout ok" : "logout failed"); });
    // The three calls answer in the order they were made. Logging out succeeds even without a
    // session, while logging in reports a failure.
    EXPECT_EQ(answers, (std::vector<std::string>{"On Error", "login failed", "logout ok"}));
    EXPECT_TRUE(fb->sent.empty());
    EXPECT_TRUE(fb->events == std::vector<std::string>{"logout"});
}

TEST_F(DeviceSocial, InvitesSharesAndEventsGoToTheService) {
    mobile().init("app");
    std::vector<std::string> answers;
    EXPECT_TRUE(
        mobile().invite("u", "i", [&](const std::string& a, const std::string&) { answers.push_back(a); }));
    // The fake keeps the handler it was given, and the test calls it to play the service's answer.
    fb->inviteHandler("sent", "");
    EXPECT_TRUE(mobile().share("u", "i", "t", "d", [&](bool s) { answers.push_back(s ? "shared" : "not"); }));
    fb->shareHandler(true);
    // The second answer must not reach the caller, so "not" stays out of the list of answers
    // below.
    fb->shareHandler(false);  // heard once
    EXPECT_EQ(fb->shared, std::vector<std::string>{"t|u|i|d"});
    // Without link sharing, share() returns false and records no event, which is why "share"
    // appears just once in the events below.
    fb->linkShare = false;
    EXPECT_FALSE(mobile().share("u", "i", "t", "d"));
    mobile().event("level_won");
    EXPECT_EQ(answers, (std::vector<std::string>{"sent", "shared"}));
    EXPECT_EQ(fb->events, (std::vector<std::string>{"invite", "share", "level_won"}));
}

TEST_F(DeviceSocial, WithoutTheExtensionTheConnectorIsInertAndTracesItsFailures) {
    // SetUp() has already put the fake in place and fetched the connector, so both the registry
    // and the framework are emptied before a connector is made without the extension.
    platform::ExtensionRegistry::instance().clear();
    resetFramework();
    auto& connector = mobile();
    connector.init("app");
    EXPECT_FALSE(connector.isSupport());
    EXPECT_FALSE(connector.isLogin());
    EXPECT_FALSE(connector.invite("u", "i"));
    EXPECT_FALSE(connector.share("u", "i", "t", "d"));
    EXPECT_EQ(connector.hashKey(), std::nullopt);
    EXPECT_EQ(connector.token(), std::nullopt);
    // Even the id passed to init() is not kept when the extension is absent.
    EXPECT_EQ(connector.appID(), std::nullopt);
    for (const char* trace : {"Facebook init", "Facebook isLogin", "Facebook invite"}) {
        bool found = false;
        // Only the beginning of each trace is compared, so the wording that follows the name of
        // the call may change.
        for (const auto& m : messages("debug")) found = found || m.rfind(trace, 0) == 0;
        EXPECT_TRUE(found) << trace;
    }
}

// --- the web connector --------------------------------------------------------------------------------

class WebSocial : public Social {
  protected:
    // The web profile is installed before the connector is first asked for, as it makes facebook()
    // answer with the page's connector, and installOnline() resets the framework. The page answers
    // its player as JSON text and its friends as one object and one text, so both forms are read.
    void SetUp() override {
        Social::SetUp();
        installOnline(web());
        page = std::make_shared<FakePage>();
        // Reads the field at each call, so a test can change the page's answer halfway through.
        page->functions["isSupport"] = [this](const auto&) { return json(supportAnswer); };
        page->functions["getMyInfo"] = [](const auto&) { return json(R"({"id":"9","name":"Page Me"})"); };
        page->functions["getFriendsInfo"] = [](const auto&) {
            return json::array({json{{"id", 1}, {"name", "F1"}}, json(R"({"id":2,"name":"F2"})")});
        };
        // These functions give back null. The connector has to live with a page that takes the
        // call but says nothing about its result.
        for (const char* name : {"inviteFriends", "share", "event"})
            page->functions[name] = [](const auto&) { return json(); };
        platform::ExtensionRegistry::instance().put(VelmoraFaceBookWeb::EXTENSION, page);
    }
    static IVelmoraFaceBookInterface& connector() {
        return VelmoraGameFrameworkAddons::instance().facebook();
    }
    std::shared_ptr<FakePage> page;
    // Has to be set before init() if the page is to be unsupported from the start.
    json supportAnswer = true;
};

TEST_F(WebSocial, InitReadsThePlayerAndTheFriendsBeforeItReturns) {
    listen(connector());
    // The page's connector counts as logged in even before init(), whereas the app id is there
    // only after it.
    EXPECT_TRUE(connector().isLogin());
    EXPECT_EQ(connector().appID(), std::nullopt);
    connector().init("app-9");
    // Support is asked first, then the player, then the friends; the events come in the same
    // order. No pumping is needed, as the page answers within the call.
    EXPECT_EQ(page->calls, (std::vector<std::string>{"isSupport[]", "getMyInfo[]", "getFriendsInfo[]"}));
    EXPECT_EQ(events, (std::vector<std::string>{"on_user_ready", "on_friend_list_ready"}));
    EXPECT_EQ(connector().me()->name(), "Page Me");
    EXPECT_EQ(names(connector().friendsWhoPlayToo()), (std::vector<std::string>{"F1", "F2"}));
    EXPECT_EQ(connector().appID(), "app-9");
    // A new request replaces the list, so there are two friends and not four.
    connector().getFriendsInfo();
    EXPECT_EQ(connector().friendsWhoPlayToo().size(), 2u) << "asking again does not list them twice";
    EXPECT_EQ(connector().hashKey(), std::nullopt);
    EXPECT_EQ(connector().token(), std::nullopt);
}

TEST_F(WebSocial, AnUnsupportedPageIsAskedAgainAndNothingElseHappens) {
    supportAnswer = false;
    listen(connector());
    connector().init("app");
    EXPECT_FALSE(connector().share("u", "i", "t", "d"));
    connector().event("e");
    // Four questions and nothing else: a no is not remembered, and neither the player, the
    // friends, the share nor the event gets through to the page.
    EXPECT_EQ(page->calls,
              (std::vector<std::string>{"isSupport[]", "isSupport[]", "isSupport[]", "isSupport[]"}));
    EXPECT_TRUE(events.empty());
    supportAnswer = true;
    EXPECT_TRUE(connector().isSupport());
    page->calls.clear();
    // The yes from isSupport() is remembered, so this call reaches the page without another
    // question before it.
    connector().event("e");
    EXPECT_EQ(page->calls, std::vector<std::string>{"event[\"e\"]"})
        << "a page that said yes is not asked again";
}

TEST_F(WebSocial, InviteAnswersComeFromThePageAndShareSendsTheUrlOnly) {
    connector().init("app");
    std::vector<std::string> answers;
    auto& web = VelmoraFaceBookWeb::instance();
    // Returns false although the page is called on a supported page, since its answer comes later
    // through "_invite". Callers must not read the false as a failed invite.
    EXPECT_FALSE(web.invite(
        "u", "i", [&](const std::string& a, const std::string& b) { answers.push_back(a + "|" + b); }));
    EXPECT_EQ(page->calls.back(), R"(inviteFriends["u","i"])");
    // An empty array means nobody was invited and counts as a failure; a filled array or an object
    // counts as a success. Text that does not parse is a failure too and is traced with its
    // content. The handler stays in place, so one invite hears all four answers.
    for (const char* text : {"[]", R"([{"id":1}])", R"({"a":1})", "not json"})
        page->callbacks["_invite"](text);
    EXPECT_EQ(answers, (std::vector<std::string>{"onInviteFail|", "onInviteSuccess|", "onInviteSuccess|",
                                                 "onInviteFail|"}));
    EXPECT_TRUE(logged("_invite not JSON: not json", "debug"));
    // The handler fails the test if it is ever called: on the web a share gets no answer, and the
    // image, title and text are not passed on.
    EXPECT_FALSE(web.share("u", "i", "t", "d", [](bool) { FAIL() << "the page does not answer shares"; }));
    EXPECT_EQ(page->calls.back(), R"(share["u"])");
}

TEST_F(WebSocial, AnInviteWhileUnsupportedStillHearsTheLaterAnswer) {
    supportAnswer = false;
    auto& web = VelmoraFaceBookWeb::instance();
    web.init("app");
    std::string answer;
    // Nothing goes to the page, yet the handler is kept. The "_invite" callback is registered on
    // an unsupported page as well, so an answer arriving later still finds its way to the caller.
    EXPECT_FALSE(web.invite("u", "i", [&](const std::string& a, const std::string&) { answer = a; }));
    for (const auto& c : page->calls) EXPECT_EQ(c.rfind("inviteFriends", 0), std::string::npos);
    page->callbacks["_invite"](R"(["x"])");
    EXPECT_EQ(answer, "onInviteSuccess");
}

TEST_F(WebSocial, WithoutABridgeEveryAskIsTraced) {
    // The page was registered in SetUp(), so the registry is cleared and the framework reset
    // before the connector is fetched.
    platform::ExtensionRegistry::instance().clear();
    resetFramework();
    auto& web = VelmoraFaceBookWeb::instance();
    web.init("app");
    EXPECT_FALSE(web.isSupport());
    EXPECT_FALSE(web.invite("u", "i"));
    std::size_t traces = 0;
    // The comparison minds upper and lower case, so the trace with "Error" checked below is not
    // among these two.
    for (const auto& m : messages("debug")) traces += m.rfind("Facebook init error", 0) == 0 ? 1 : 0;
    EXPECT_EQ(traces, 2u);
    EXPECT_TRUE(logged("Facebook init Error: the page has no script bridge", "debug"));
}

}  // namespace
