/*
 * Checks how the notification module turns an event type and a number into a notice for the local
 * notification service, and that without a service it just writes log lines. The posts collect in
 * the fake's list, while actions and status events travel the other way through its signals. In
 * the calls whose result is checked, the number passed in is returned, whether or not anything was
 * posted.
 */
#include <gtest/gtest.h>

#include "tavril/FrameworkFixture.h"
#include "tavril/extensions/FakeServices.h"

namespace {

using Events = VelmoraGameFrameworkAddonsEvents;

class Notifications : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        VelmoraGameFrameworkAddons::instance();  // its banner is not what these tests look at
        lines.clear();
    }
    static VelmoraNotificationModule& module() {
        return VelmoraGameFrameworkAddons::instance().notifications();
    }
};

TEST_F(Notifications, WithoutTheServiceAPostOnlyWritesItsLine) {
    // This first use also creates the module, so the missing-service error comes before the line
    // of the post itself.
    EXPECT_EQ(module().sendNotification(Events::NOTIFICATION_NEW_GAMES, 3), 3u);
    const auto m = messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1], "Error INI Notification System. Exctension should be in PACKAGE");
    EXPECT_EQ(m[2], "sendNotification notifications_new_games 3");
}

TEST_F(Notifications, KnownTypesArePostedUnderTheirCodeWithThePhrasesOfTheMoment) {
    auto fake = std::make_shared<FakeLocalNotifications>();
    platform::ExtensionRegistry::instance().put(VelmoraNotificationModule::EXTENSION, fake);
    // The plain NOTIFICATION type is not posted, though its number still comes back.
    EXPECT_EQ(module().sendNotification(Events::NOTIFICATION, 2), 2u);
    EXPECT_TRUE(fake->posts.empty());

    EXPECT_EQ(module().sendNotification(Events::NOTIFICATION_NEW_GAMES, 0), 0u);
    // Phrases are looked up when a post is made, so the first post stays English while the next
    // two use the Ukrainian texts.
    VelmoraGameFrameworkAddonsLocalisation::setLanguage("UKR");
    EXPECT_EQ(module().sendNotification(Events::NOTIFICATION_NEW_GAME_VERSION, 4), 4u);
    module().sendNotification(Events::NOTIFICATION_NEW_GAMES, 1);
    VelmoraGameFrameworkAddonsLocalisation::setLanguage("ENG");
    // Four calls but three posts, since the plain type is left out. A number of 0 does not
    // suppress a post.
    ASSERT_EQ(fake->posts.size(), 3u);

    const auto& games = fake->posts[0];
    EXPECT_EQ(games.code, "notifications_new_games");
    EXPECT_EQ(games.notice.title, "New Games");
    EXPECT_EQ(games.notice.tickerText, "New Games");
    EXPECT_EQ(games.notice.body, "Hey guys! We've got new games.");
    EXPECT_EQ(games.notice.number, 0u);
    EXPECT_EQ(games.notice.actionLabel, "Open");
    EXPECT_TRUE(games.notice.cancelOnSelect);
    EXPECT_FALSE(games.notice.ongoing);
    EXPECT_FALSE(games.notice.repeatAlertUntilAcknowledged);

    const auto& version = fake->posts[1];
    EXPECT_EQ(version.code, "notifications_new_game_version");
    EXPECT_EQ(version.notice.title, VelmoraGameFrameworkAddonsLocalisation::getTranslationByWordIdAndLanguage(
                                        "new-version-title", "UKR"));
    // The comparison above would also hold if the lookup fell back to English, so the English
    // title is ruled out separately.
    EXPECT_NE(version.notice.title, "Game is Updated.");
    EXPECT_EQ(version.notice.number, 4u);
    EXPECT_EQ(fake->posts[2].code, "notifications_new_games");

    fake->actions.dispatch("open");
    fake->statuses.dispatch();
    EXPECT_TRUE(logged("Notification action received. Type: open"));
    EXPECT_TRUE(logged("Notification status event received!"));
}

}  // namespace
