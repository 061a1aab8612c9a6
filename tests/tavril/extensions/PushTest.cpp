/*
 * Checks the push module's registration against a fake that records the arguments of its start and
 * fires events on request. An id that arrives goes to the handler given to init() and can then be
 * read through getRegId() until it is unregistered. The log may say that an id came or went, but
 * must not contain it.
 */
#include <gtest/gtest.h>

#include "tavril/FrameworkFixture.h"
#include "tavril/extensions/FakeServices.h"

namespace {

using Event = platform::PushExtension::Event;

class Push : public FrameworkFixture {
  protected:
    static VelmoraGCMModule& module() { return VelmoraGameFrameworkAddons::instance().gcm(); }
    std::string allDebug() const {
        std::string all;
        for (const auto& m : messages("debug")) all += m + "\n";
        return all;
    }
};

TEST_F(Push, WithoutTheServiceInitWritesOneErrorAndNothingWorks) {
    module().init("301847562913", "301847562913");
    ASSERT_EQ(messages("debug").size(), 1u);
    EXPECT_EQ(messages("debug")[0].rfind("VelmoraGCMModule Error", 0), 0u);
    EXPECT_FALSE(module().isSupport());
    EXPECT_FALSE(module().getRegId());
    module().clearBadge();
    // Still the one line from init(): clearing the badge without a service is silent.
    EXPECT_EQ(messages("debug").size(), 1u);
}

TEST_F(Push, RegistrationIdsReachTheHandlerEveryTimeAndAreNeverWrittenOut) {
    auto fake = std::make_shared<FakePush>();
    platform::ExtensionRegistry::instance().put(VelmoraGCMModule::EXTENSION, fake);
    std::vector<std::string> handed;
    module().init("111111111111", "222222222222", true, [&](const std::string& id) { handed.push_back(id); });
    EXPECT_TRUE(fake->created);
    EXPECT_EQ(fake->androidSender, "111111111111");
    EXPECT_EQ(fake->iosSender, "222222222222");
    EXPECT_FALSE(fake->sandbox);  // follows the add-ons' debug flag, not the argument
    EXPECT_EQ(fake->registerCalls, 1);
    EXPECT_TRUE(module().isSupport());
    // Asking for a registration gives no id yet; it arrives with the Registered event.
    EXPECT_FALSE(module().getRegId());

    fake->fire(Event::Registered, "device-token-a");
    // An error between two registrations must not discard the id already held.
    fake->fire(Event::Error, "SERVICE_NOT_AVAILABLE");
    EXPECT_EQ(module().getRegId(), std::optional<std::string>("device-token-a"));
    fake->fire(Event::Registered, "device-token-b");
    EXPECT_EQ(handed, (std::vector<std::string>{"device-token-a", "device-token-b"}));
    fake->fire(Event::Message, "hello");
    fake->fire(Event::Unregistered, "device-token-b");
    // Unregistering empties the stored id without calling the handler, so `handed` stays at two
    // entries.
    EXPECT_FALSE(module().getRegId());
    EXPECT_EQ(handed.size(), 2u);

    module().clearBadge();
    EXPECT_EQ(fake->badge, 0);
    const std::string all = allDebug();
    // The prefix shared by both test ids is searched for across all debug lines, so either id in
    // any line fails the test.
    EXPECT_EQ(all.find("device-token"), std::string::npos) << all;
    EXPECT_NE(all.find("GCM  onRegistered: "), std::string::npos);
    EXPECT_NE(all.find("GCM  onUnregistered: "), std::string::npos);
    EXPECT_NE(all.find("GCM onError: SERVICE_NOT_AVAILABLE"), std::string::npos);
    EXPECT_NE(all.find("GCM  onMessage: hello"), std::string::npos);
}

TEST_F(Push, TheSandboxSwitchFollowsTheDebugFlag) {
    auto fake = std::make_shared<FakePush>();
    platform::ExtensionRegistry::instance().put(VelmoraGCMModule::EXTENSION, fake);
    // Set before init(), which passes the flag on. The argument is false and the sandbox still
    // ends up on, the mirror image of the test above.
    VelmoraGameFrameworkAddons::instance().setDebug(true);
    module().init("111111111111", "111111111111", false);
    EXPECT_TRUE(fake->sandbox);
}

}  // namespace
