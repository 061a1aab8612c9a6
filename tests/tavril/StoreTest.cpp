/*
 * Checks that the framework store and the add-ons store keep their values on disk across a
 * restart, stay separate, and report writes that fail. A restart is played by resetFramework
 * followed by start on the same data folder, so values read afterwards must have come from the
 * files. Write failures are forced through the hook of platform::LocalStore, which both stores go
 * through.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <pugixml.hpp>

#include "FrameworkFixture.h"
#include "platform/runtime/LocalStore.h"

namespace {

class Stores : public FrameworkFixture {
  protected:
    // What the start-up does: the framework store first, then the add-ons store named after the
    // descriptor's identifier.
    void start() {
        // The name given here is a prefix: "full" ends up as the store "full_gameframework_v1.0".
        // It is set before openStore so that the store opens under it.
        auto& fw = VelmoraGameFramework::instance();
        fw.setStoreName("full");
        fw.openStore();
        auto doc = std::make_shared<pugi::xml_document>();
        ASSERT_TRUE(doc->load_string(
            "<application "
            "xmlns=\"urn:x\"><id>com.tolvani.trufflebash</id><versionNumber>1.0.4</versionNumber>"
            "<initialWindow><aspectRatio>portrait</aspectRatio></initialWindow></application>"));
        auto& addons = VelmoraGameFrameworkAddons::instance();
        addons.setDescriptor(doc);
        addons.openStore();
    }
    void TearDown() override {
        // The hook is static and would outlast the test, making later tests fail their writes.
        platform::LocalStore::setWriteHook({});
        FrameworkFixture::TearDown();
    }
};

TEST_F(Stores, ValuesLiveAcrossARestartUnderTheirStoreNames) {
    start();
    auto& fw = VelmoraGameFramework::instance();
    auto& addons = VelmoraGameFrameworkAddons::instance();
    EXPECT_EQ(addons.storeName(), "com.tolvani.trufflebash_extensions_v0.4");
    // has_value tells a value that was never written from a stored false, which the next writes
    // put under this same key.
    EXPECT_FALSE(fw.getLocalStore(VelmoraGameFramework::MUSIC).has_value());  // never written: nothing
    EXPECT_FALSE(addons.getLocalStore("opened").has_value());

    const nlohmann::json games = {{"g1", {{"seen", false}, {"title", "Farm"}}}};
    EXPECT_TRUE(fw.setLocalStore(VelmoraGameFramework::MUSIC, false));
    EXPECT_TRUE(fw.setLocalStore(VelmoraGameFramework::SOUND, true));
    EXPECT_TRUE(fw.setLocalStore("language", "RUS"));
    EXPECT_TRUE(addons.setLocalStore("_crash", 1));
    EXPECT_TRUE(addons.setLocalStore("games", games));
    EXPECT_TRUE(addons.setLocalStore("opened", 3));

    // A fresh program on the same data folder.
    resetFramework();
    start();
    // Both instances are asked for again after the reset; the earlier references are not used past
    // it.
    auto& fw2 = VelmoraGameFramework::instance();
    auto& addons2 = VelmoraGameFrameworkAddons::instance();
    EXPECT_EQ(fw2.getLocalStore("music"), nlohmann::json(false));
    EXPECT_TRUE(fw2.getLocalStore("music")->is_boolean());
    EXPECT_EQ(fw2.getLocalStore("sound"), nlohmann::json(true));
    EXPECT_EQ(fw2.getLocalStore("language"), nlohmann::json("RUS"));
    // JSON numbers compare by value, so this would also accept 1.0; it checks the amount, not the
    // stored number type.
    EXPECT_EQ(addons2.getLocalStore("_crash"), nlohmann::json(1));
    EXPECT_EQ(addons2.getLocalStore("games"), games);
    EXPECT_EQ(addons2.getLocalStore("opened"), nlohmann::json(3));
    // The two stores are apart, and their files carry their names.
    EXPECT_FALSE(addons2.getLocalStore("music").has_value());
    // The file name is asked of LocalStore instead of being spelled out, so the test depends on
    // the store name and not on how it is turned into a file name.
    EXPECT_TRUE(std::filesystem::exists(root_ / "data" /
                                        platform::LocalStore::fileNameFor("full_gameframework_v1.0")));
    EXPECT_TRUE(std::filesystem::exists(
        root_ / "data" / platform::LocalStore::fileNameFor("com.tolvani.trufflebash_extensions_v0.4")));
}

TEST_F(Stores, FailedWriteIsLoggedAndReported) {
    start();
    auto& fw = VelmoraGameFramework::instance();
    auto& addons = VelmoraGameFrameworkAddons::instance();
    // Returning false makes a write count as failed. The hook goes in after start, so opening the
    // stores is not affected, and the log is cleared next so that just the two failures are
    // counted.
    platform::LocalStore::setWriteHook([](const std::filesystem::path&) { return false; });
    lines.clear();
    EXPECT_FALSE(fw.setLocalStore("music", true));
    EXPECT_FALSE(addons.setLocalStore("opened", 1));
    const auto system = messages();
    // Stops here on any other count, because both entries are indexed below. They stand in call
    // order: framework store first, add-ons store second.
    ASSERT_EQ(system.size(), 2u);
    EXPECT_EQ(system[0].rfind("Error", 0), 0u);
    EXPECT_NE(system[0].find("full_gameframework_v1.0"), std::string::npos);
    EXPECT_NE(system[1].find("com.tolvani.trufflebash_extensions_v0.4"), std::string::npos);

    // Nothing reached the disk.
    platform::LocalStore::setWriteHook({});
    // The reset drops what the program holds in memory, so the lookup after start can find "music"
    // only if the failed write had left it on disk.
    resetFramework();
    start();
    EXPECT_FALSE(VelmoraGameFramework::instance().getLocalStore("music").has_value());
}

// start is deliberately not called, so neither store is open. The final check looks at the last
// line alone, which leaves the number of lines logged by the earlier calls open.
TEST_F(Stores, UseBeforeOpeningSavesNothingAndSaysSo) {
    auto& fw = VelmoraGameFramework::instance();
    EXPECT_FALSE(fw.setLocalStore("music", true));
    EXPECT_FALSE(fw.getLocalStore("music").has_value());
    EXPECT_FALSE(VelmoraGameFrameworkAddons::instance().setLocalStore("opened", 1));
    EXPECT_EQ(messages().back().rfind("Error", 0), 0u);
}

}  // namespace
