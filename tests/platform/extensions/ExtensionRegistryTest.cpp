/*
 * Checks a registry that keeps shared extension objects under string names. The tests fill it with
 * put, then look entries up both as plain extensions and by interface type, so a hit needs the
 * right name and, for findAs, the right type too. Each test builds its own registry and shares no
 * state with the other.
 */
#include "platform/extensions/ExtensionRegistry.h"

#include <gtest/gtest.h>

#include "platform/extensions/VibrationExtension.h"

namespace {

struct FakeVibration : platform::VibrationExtension {
    bool isSupported() const override { return true; }
    void vibrate(int) override {}
};
struct OtherExtension : platform::Extension {};

TEST(ExtensionRegistry, FindsByNameAndInterface) {
    platform::ExtensionRegistry registry;
    auto vibration = std::make_shared<FakeVibration>();
    registry.put("Vibration", vibration);
    registry.put("Other", std::make_shared<OtherExtension>());

    EXPECT_EQ(registry.find("Vibration"), vibration);
    EXPECT_EQ(registry.findAs<platform::VibrationExtension>("Vibration"), vibration);
    // A name that holds another kind of service does not answer for this interface.
    EXPECT_EQ(registry.findAs<platform::VibrationExtension>("Other"), nullptr);
    EXPECT_EQ(registry.find("vibration"), nullptr);  // names are exact
    // Vibration was put in first, yet Other is expected first: the list is alphabetical, not in
    // order of insertion.
    EXPECT_EQ(registry.names(), (std::vector<std::string>{"Other", "Vibration"}));
}

TEST(ExtensionRegistry, PutReplacesAndNullOrRemoveTakesOut) {
    platform::ExtensionRegistry registry;
    auto first = std::make_shared<OtherExtension>();
    auto second = std::make_shared<OtherExtension>();
    registry.put("A", first);
    registry.put("A", second);
    EXPECT_EQ(registry.find("A"), second);
    registry.put("A", nullptr);
    EXPECT_FALSE(registry.has("A"));
    registry.put("B", first);
    EXPECT_TRUE(registry.remove("B"));
    // The first remove took the name out, so the second finds nothing and reports false.
    EXPECT_FALSE(registry.remove("B"));
    registry.put("C", first);
    registry.clear();
    EXPECT_TRUE(registry.names().empty());
}

}  // namespace
