/*
 * Checks the add-on service modules in two situations: with no platform service registered, and
 * with a fake one in the extension registry. A table gives each module's accessor, start step and
 * expected log lines, and two tests loop over it instead of repeating themselves. The framework
 * and the registry outlive a single row, so the fixture's restart resets both and empties the
 * captured log before a row runs. Within a row the order is restart, optional fake, accessor,
 * start, then checks. A separate test covers the Google module, which reports a missing service on
 * the debug channel.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

#include <pugixml.hpp>

#include "FrameworkFixture.h"
#include "tavril/extensions/FakeServices.h"

namespace {

struct FakeService : platform::Extension {};

// Each accessor, the module's start (the creation or its ini/init), its extension's name and the
// "Exctension should be in PACKAGE" line it logs without it (null: it logs none under "system").
struct ModuleCase {
    const char* name;
    std::function<VelmoraServiceModule&()> accessor;
    std::function<void(VelmoraServiceModule&)> start;
    // Key under which the service is looked up in the registry. Null marks a module that the
    // fake-service test skips.
    const char* extension;
    const char* missingLine;
    // The missing-service line is counted too: gamecenter's 2 are that line and one more, while
    // apiConnector's 1 is a different warning, as its missingLine is null.
    std::size_t systemLines;  // all it logs under "system" without its service
    // A stand-in of the service's kind (a plain extension for modules that take any).
    std::function<std::shared_ptr<platform::Extension>()> fake = [] {
        return std::make_shared<FakeService>();
    };
};

// Returns a factory rather than an object, so a row gets a new fake whenever it runs and no state
// is carried from one run to the next.
template <typename T>
std::function<std::shared_ptr<platform::Extension>()> fakeOf() {
    return [] { return std::make_shared<T>(); };
}

VelmoraGameFrameworkAddons& addons() {
    return VelmoraGameFrameworkAddons::instance();
}

std::vector<ModuleCase> moduleCases() {
    // For modules whose creation is already their whole start: the accessor call does the work and
    // there is nothing left to trigger.
    auto nothing = [](VelmoraServiceModule&) {};
    // The accessors return std::ref because a plain lambda return would decay to a value and copy
    // the module; the wrapper converts back to a base-class reference. The start steps ignore
    // their argument and go through the concrete accessor, since they call ini on the module's own
    // type.
    return {
        {"gamecenter", [] { return std::ref<VelmoraServiceModule>(addons().gamecenter()); },
         [](VelmoraServiceModule&) { addons().gamecenter().ini(); }, VelmoraGameCenterModule::EXTENSION,
         "GameCenter::Error INI GameCenter System. Exctension should be in PACKAGE", 2,
         fakeOf<FakeGameCenter>()},
        {"ratebox", [] { return std::ref<VelmoraServiceModule>(addons().ratebox()); },
         [](VelmoraServiceModule&) { addons().ratebox().ini(); }, VelmoraRateBoxModule2::EXTENSION,
         "RateBox::Error INI RateBox System. Exctension should be in PACKAGE", 1, fakeOf<FakeRatePrompt>()},
        {"social", [] { return std::ref<VelmoraServiceModule>(addons().social()); },
         [](VelmoraServiceModule&) { addons().social().ini(); }, VelmoraSocialModule::EXTENSION,
         "VelmoraSocialModule::Error INI VelmoraSocialModule System. Exctension should be in PACKAGE", 1,
         fakeOf<FakeShareSheets>()},
        {"notifications", [] { return std::ref<VelmoraServiceModule>(addons().notifications()); }, nothing,
         VelmoraNotificationModule::EXTENSION,
         "Error INI Notification System. Exctension should be in PACKAGE", 2,
         fakeOf<FakeLocalNotifications>()},
        {"google_game_service", [] { return std::ref<VelmoraServiceModule>(addons().google_game_service()); },
         nothing, VelmoraGoogleGameServiceModule::EXTENSION, nullptr, 0, fakeOf<FakePlayGames>()},
        {"unity3dads", [] { return std::ref<VelmoraServiceModule>(addons().unity3dads()); }, nothing,
         VelmoraUnity3dAdsModule::EXTENSION, nullptr, 0},
        {"facebook", [] { return std::ref<VelmoraServiceModule>(addons().facebook()); }, nothing,
         VelmoraFaceBookMobile::EXTENSION, nullptr, 0},
        {"iads", [] { return std::ref<VelmoraServiceModule>(addons().iads()); }, nothing, nullptr, nullptr,
         0},
        {"iadsadobe", [] { return std::ref<VelmoraServiceModule>(addons().iadsadobe()); }, nothing, nullptr,
         nullptr, 0},
        {"gcm", [] { return std::ref<VelmoraServiceModule>(addons().gcm()); }, nothing, nullptr, nullptr, 0},
        {"myadmob", [] { return std::ref<VelmoraServiceModule>(addons().myadmob()); }, nothing, nullptr,
         nullptr, 0},
        // The web API client warns that the package carries no services file here.
        {"apiConnector", [] { return std::ref<VelmoraServiceModule>(addons().apiConnector()); }, nothing,
         nullptr, nullptr, 1},
        {"interstitial", [] { return std::ref<VelmoraServiceModule>(addons().interstitial()); }, nothing,
         nullptr, nullptr, 0},
    };
}

class Modules : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        restart();
    }
    // A fresh program with the add-ons started; the log is cleared after their banner.
    void restart() {
        resetFramework();
        // Without this a fake put in for one row would still be found by the next.
        platform::ExtensionRegistry::instance().clear();
        VelmoraTraceModule::instance().enableCategory("system");
        auto doc = std::make_shared<pugi::xml_document>();
        ASSERT_TRUE(doc->load_string("<application><id>com.tolvani.trufflebash</id></application>"));
        addons().setDescriptor(doc);
        // The descriptor must be set before this call, because the add-ons store takes its name
        // from the descriptor's id.
        addons().openStore();
        lines.clear();
    }
};

TEST_F(Modules, WithoutTheirServiceTheyLogTheirLineOnceAndDoNothingElse) {
    for (const auto& c : moduleCases()) {
        restart();
        VelmoraServiceModule& first = c.accessor();
        c.start(first);
        // Asked for a second time before the log is read, so a module that logged its line on
        // every access would fail the count of one below.
        VelmoraServiceModule& again = c.accessor();
        EXPECT_EQ(&first, &again) << c.name;
        EXPECT_FALSE(first.hasExtension()) << c.name;

        std::vector<std::string> missing;
        for (const auto& m : messages()) {
            if (m.find("Exctension should be in PACKAGE") != std::string::npos)
                missing.push_back(m);
        }
        if (c.missingLine) {
            // Ends the whole test on a wrong count, which keeps missing[0] from being read out of
            // an empty vector.
            ASSERT_EQ(missing.size(), 1u) << c.name;
            // rfind from position 0 can match only at the start, so this is a prefix test and text
            // after the expected line is allowed.
            EXPECT_EQ(missing[0].rfind(c.missingLine, 0), 0u) << missing[0];
        } else {
            EXPECT_TRUE(missing.empty()) << c.name;
        }
        // Nothing else: no other line, and the rate prompt's launch counter is untouched.
        EXPECT_EQ(messages().size(), c.systemLines) << c.name;
        EXPECT_FALSE(addons().getLocalStore("opened").has_value()) << c.name;
    }
}

TEST_F(Modules, AFakeServiceInTheRegistryIsUsedInstead) {
    for (const auto& c : moduleCases()) {
        if (!c.extension)
            continue;
        restart();
        auto fake = c.fake();
        // Has to come after restart, which empties the registry, and before the accessor, which is
        // all the start some modules have.
        platform::ExtensionRegistry::instance().put(c.extension, fake);
        VelmoraServiceModule& module = c.accessor();
        c.start(module);
        // Compares pointers: the module must hand back this very fake, not just something of its
        // kind.
        EXPECT_EQ(module.extension(), fake) << c.name;
        for (const auto& m : messages())
            EXPECT_EQ(m.find("Exctension should be in PACKAGE"), std::string::npos) << m;
        // Catches the Google module as well, whose complaint goes to the debug channel and would
        // slip past the loop above.
        EXPECT_TRUE(messages("debug").empty()) << c.name;
    }
}

TEST_F(Modules, GoogleServiceReportsAMissingServiceOnTheDebugOutputOnly) {
    addons().google_game_service();
    EXPECT_EQ(messages("debug").size(), 1u);
    // The accessor adds no line for a module that already exists, so the count goes from 1 to 2
    // through init alone.
    addons().google_game_service().init();  // the add-ons start it again when ready
    EXPECT_EQ(messages("debug").size(), 2u);
    for (const auto& m : messages()) EXPECT_EQ(m.find("Google"), std::string::npos) << m;
}

}  // namespace
