/*
 * Checks how a language is picked from locale strings, what a desktop profile holds, which
 * addresses get as far as the URL opener, and how a registry makes objects by name. Most checks
 * run over tables of inputs with their expected results. The opener is set through a free function
 * and outlasts a test, so the test that replaces it also resets it at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/PlatformProfile.h"
#include "platform/runtime/UrlOpener.h"

namespace {

// The arguments rank all, then messages, then lang, and a null one is passed over. With
// "de_DE@euro", "uk_UA.UTF-8" and "ru_RU.UTF-8" the first wins and gives "de".
TEST(PlatformProfile, LanguageComesFromTheLocaleInPrecedenceOrder) {
    struct Case {
        const char *all, *messages, *lang;
        const char* expected;
    };
    // The language is the part before the territory, in lower case: "EN_gb" gives "en", and three
    // letters pass, as in "fil_PH". One letter, digits, a list such as "uk:ru", and the C and
    // POSIX locales fall back to "en".
    const std::vector<Case> cases = {
        {nullptr, nullptr, "ru_RU.UTF-8", "ru"},
        {nullptr, "uk_UA.UTF-8", "ru_RU.UTF-8", "uk"},
        {"de_DE@euro", "uk_UA.UTF-8", "ru_RU.UTF-8", "de"},
        {"", "", "fr", "fr"},
        {nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, "EN_gb", "en"},
        {nullptr, nullptr, "fil_PH", "fil"},
        {nullptr, nullptr, "x", "en"},
        {nullptr, nullptr, "1234", "en"},
        {nullptr, nullptr, "uk:ru", "en"},
        {nullptr, nullptr, nullptr, "en"},
    };
    for (const auto& c : cases) {
        // The dash stands in for null, since streaming a null char pointer is undefined.
        EXPECT_EQ(platform::languageFromLocale(c.all, c.messages, c.lang), c.expected)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(PlatformProfile, DesktopProfileTakesThePhoneAndTabletRoad) {
    const auto p = platform::desktopProfile(527, 936, "");
    EXPECT_EQ(p.playerType, "Desktop");
    EXPECT_EQ(p.version, "LNX 1,0,0,0");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The prefix has six characters; a longer name therefore has something after it.
    EXPECT_EQ(p.osName.rfind("Linux ", 0), 0u) << p.osName;
    EXPECT_GT(p.osName.size(), 6u) << "carries the kernel release";
    EXPECT_EQ(p.language, "en");
    EXPECT_EQ(p.screenWidth, 527);
    EXPECT_EQ(p.screenHeight, 936);
    EXPECT_EQ(platform::desktopProfile(1, 1, "uk").language, "uk");
}

TEST(UrlOpener, OnlyWebAddressesReachTheBrowserAsOneArgument) {
    std::vector<std::string> opened;
    // Records each address instead of starting a browser, and reports success.
    platform::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    std::vector<std::string> logLines;
    platform::ScopedLogSink sink([&](std::string_view, std::string_view m) { logLines.emplace_back(m); });
    struct Case {
        std::string url;
        bool ok;
    };
    // The scheme is matched in any case, but something must follow it, and a space or line break
    // anywhere refuses the address.
    const std::vector<Case> cases = {
        {"https://example.org/game?id=1&x=2", true},
        {"HTTP://example.org/a;b", true},
        {"http://example.org/`id`&x=$(id);reboot", true},  // no shell: passed through as text
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nrm", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const auto before = opened.size();
        EXPECT_EQ(platform::openUrl(c.url), c.ok) << c.url;
        // A refused address must not reach the opener at all, so the count may grow only for
        // accepted ones.
        EXPECT_EQ(opened.size(), before + (c.ok ? 1 : 0)) << c.url;
        if (c.ok) {
            EXPECT_EQ(opened.back(), c.url);
        }
    }
    platform::setUrlOpener([](const std::string&) { return false; });
    // Drops what the table above may have logged, so the count below covers just the opener that
    // reports failure.
    logLines.clear();
    EXPECT_FALSE(platform::openUrl("https://example.org/"));
    EXPECT_EQ(logLines.size(), 1u);
    platform::setUrlOpener({});
}

struct Element {
    virtual ~Element() = default;
    virtual std::string kind() const = 0;
    int size = 0;
};
struct Bomb : Element {
    std::string kind() const override { return "bomb"; }
};
struct Safe : Element {
    std::string kind() const override { return "safe"; }
};

TEST(ClassRegistry, CreatesByQualifiedNameAndGivesNullForUnknownNames) {
    platform::ClassRegistry<Element, int> registry;
    // The tag carries a type as a value, letting a generic lambda return a creator for that type.
    // Each creator returns the object as a pointer to the base, as the registry's signature asks.
    auto make = [](auto tag) {
        return [](int size) -> std::shared_ptr<Element> {
            auto e = std::make_shared<typename decltype(tag)::type>();
            e->size = size;
            return e;
        };
    };
    registry.add("view.levelElements.Bomb", make(std::type_identity<Bomb>{}));
    // Registered as the wrong class first, so that getting "safe" back below proves the later
    // entry won.
    registry.add("view.levelElements.Safe", make(std::type_identity<Bomb>{}));
    registry.add("view.levelElements.Safe", make(std::type_identity<Safe>{}));  // replaces
    // A null creator does not count as an entry: has() denies the name, create() gives null and
    // names() leaves it out.
    registry.add("view.levelElements.Empty", nullptr);

    auto bomb = registry.create("view.levelElements.Bomb", 7);
    ASSERT_TRUE(bomb);
    EXPECT_EQ(bomb->kind(), "bomb");
    EXPECT_EQ(bomb->size, 7);
    EXPECT_EQ(registry.create("view.levelElements.Safe", 1)->kind(), "safe");
    // Names match whole and with case, so neither the bare class name nor a lower-case "bomb"
    // finds the entry.
    for (const char* unknown : {"Bomb", "view.levelElements.bomb", "", "view.levelElements.Empty"}) {
        EXPECT_FALSE(registry.has(unknown)) << unknown;
        EXPECT_EQ(registry.create(unknown, 1), nullptr) << unknown;
    }
    EXPECT_EQ(registry.names(),
              (std::vector<std::string>{"view.levelElements.Bomb", "view.levelElements.Safe"}));
}

}  // namespace
