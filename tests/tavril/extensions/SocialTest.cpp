/*
 * Tests the social module's sends against a fake share-sheet extension. The helper puts the fake
 * in the registry and runs the module's set-up; each send that reaches the fake then adds a pair
 * of service and sheet, and the sheet lists the calls made on it. The tests compare those lists,
 * the returned flag and the logged messages.
 */
#include <gtest/gtest.h>

#include "tavril/FrameworkFixture.h"
#include "tavril/extensions/FakeServices.h"

namespace {

using Service = platform::ShareSheetExtension::Service;

class Share : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        VelmoraGameFrameworkAddons::instance();  // its banner is not what these tests look at
        lines.clear();
    }
    static VelmoraSocialModule& module() { return VelmoraGameFrameworkAddons::instance().social(); }
    std::shared_ptr<FakeShareSheets> withFake(bool supported = true) {
        auto fake = std::make_shared<FakeShareSheets>();
        fake->supported = supported;
        // The fake must be registered before ini runs, because ini reports an error when it finds
        // no extension.
        platform::ExtensionRegistry::instance().put(VelmoraSocialModule::EXTENSION, fake);
        module().ini();
        return fake;
    }
};

TEST_F(Share, TheWinScreensSharesNameTheirTextAndLink) {
    auto fake = withFake();
    const std::string link = "https://www.tolvani.com/games/trufflebash";
    EXPECT_TRUE(module().sendFacebookMessage("I scored '1200' in Trufflebash!", link));
    EXPECT_TRUE(module().sendTwitterMessage("'1200' in Trufflebash", link));
    ASSERT_EQ(fake->sheets.size(), 2u);
    EXPECT_EQ(fake->sheets[0].first, Service::Facebook);
    EXPECT_EQ(fake->sheets[0].second->calls,
              (std::vector<std::string>{"clear", "link " + link, "message I scored '1200' in Trufflebash!",
                                        "open"}));
    EXPECT_EQ(fake->sheets[1].first, Service::Twitter);
    EXPECT_EQ(fake->sheets[1].second->calls,
              (std::vector<std::string>{"clear", "link " + link, "message '1200' in Trufflebash", "open"}));
    EXPECT_TRUE(messages().empty());
}

TEST_F(Share, TheAnswerIsTheSheetsAndAnEmptyMessageStillOpensIt) {
    auto fake = withFake();
    // False comes back although the sheet was opened, so the result does not tell whether a sheet
    // appeared. The empty message and the absent link add no call of their own.
    EXPECT_FALSE(module().sendWieboMessage(""));
    EXPECT_EQ(fake->sheets.back().second->calls, (std::vector<std::string>{"clear", "open"}));
    auto picture = std::make_shared<platform::Bitmap>();
    EXPECT_FALSE(module().sendFacebookMessage("", "", picture));
    EXPECT_EQ(fake->sheets.back().second->calls, (std::vector<std::string>{"clear", "image", "open"}));
}

TEST_F(Share, OnlyTheLatestSheetOfAServiceIsHeardAndADoneSheetClearsThemAll) {
    auto fake = withFake();
    module().sendFacebookMessage("one");
    auto first = fake->sheets.back().second;
    module().sendFacebookMessage("two");
    auto second = fake->sheets.back().second;
    // The list only grows, so an equal length later proves that the replaced sheet received no
    // further call.
    const auto before = first->calls.size();
    first->done();  // no longer listened to
    EXPECT_EQ(first->calls.size(), before);
    EXPECT_EQ(second->calls.back(), "open");
    second->done();  // Twitter and Weibo have no sheet yet: only this one is cleared
    EXPECT_EQ(second->calls.back(), "clear");
    EXPECT_EQ(first->calls.size(), before);
    module().sendTwitterMessage("three");
    fake->sheets.back().second->done();
    EXPECT_EQ(second->calls.back(), "clear");
}

TEST_F(Share, WithoutSheetsEverySendIsFalseAndShowsNothing) {
    module().ini();
    ASSERT_EQ(messages().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the message free.
    EXPECT_EQ(
        messages()[0].rfind(
            "VelmoraSocialModule::Error INI VelmoraSocialModule System. Exctension should be in PACKAGE", 0),
        0u);
    EXPECT_FALSE(module().isSupported());
    EXPECT_FALSE(module().sendFacebookMessage("text", "https://x"));
    // Here the extension is present but reports no support: the send is false and no sheet is
    // requested.
    auto fake = withFake(false);
    EXPECT_FALSE(module().sendTwitterMessage("text"));
    EXPECT_TRUE(fake->sheets.empty());
}

}  // namespace
