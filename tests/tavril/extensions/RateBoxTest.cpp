/*
 * Plays the rate prompt module through a series of simulated program launches. launch() rebuilds
 * the framework but leaves the stored data, so the "opened" count carries on from run to run and
 * decides when the prompt becomes available. An answer writes a negative count, which the
 * following launches have to climb back from. Most tests use a fake prompt that records what it
 * was given; the last one uses the box that is really displayed.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <pugixml.hpp>

#include "platform/display/Button.h"
#include "platform/display/Event.h"
#include "tavril/FrameworkFixture.h"
#include "tavril/extensions/FakeServices.h"
#include "tavril/view/VelmoraRateBoxPrompt.h"
#include "tavril/view/VelmoraRateBoxSprite.h"

namespace {

using Answer = platform::RatePromptExtension::Answer;

class RateBox : public FrameworkFixture {
  protected:
    static VelmoraRateBoxModule2& module() { return VelmoraGameFrameworkAddons::instance().ratebox(); }
    static VelmoraGameFrameworkAddons& addons() { return VelmoraGameFrameworkAddons::instance(); }

    // One run of the program up to the add-ons' ready step, with this prompt service in the package (or
    // none); the stores stay from run to run.
    void launch(std::shared_ptr<platform::RatePromptExtension> service) {
        resetFramework();
        platform::ExtensionRegistry::instance().clear();
        VelmoraTraceModule::instance().enableCategory("system");
        auto doc = std::make_shared<pugi::xml_document>();
        // A failed ASSERT here leaves launch() alone and not the calling test, which would go on
        // with a half-built framework.
        ASSERT_TRUE(doc->load_string("<application><id>com.tolvani.trufflebash</id></application>"));
        addons().setDescriptor(doc);
        addons().openStore();
        addons().setResolution({0, 0, 768, 1364});
        // The service has to be registered before ini(), which starts it and counts the launch. A
        // null service leaves the registry empty, which is the case without a prompt.
        if (service)
            platform::ExtensionRegistry::instance().put(VelmoraRateBoxModule2::EXTENSION, service);
        // Cleared just before ini(), so messages() covers this run from the module's start
        // onwards.
        lines.clear();
        module().ini();
    }
    // Empty as long as no count was ever stored, which differs from a stored 0.
    std::optional<nlohmann::json> opened() const { return addons().getLocalStore("opened"); }
};

// The counts run 1, 2, 3 and the prompt becomes available at 3, so the plain rate() shows it on
// the third launch only. The service is started on each launch but receives its settings once, on
// that third one.
TEST_F(RateBox, TheCountClimbsPerLaunchAndTheThirdConfiguresThePrompt) {
    auto fake = std::make_shared<FakeRatePrompt>();
    for (int launchNo = 1; launchNo <= 3; ++launchNo) {
        launch(fake);
        EXPECT_EQ(opened(), nlohmann::json(launchNo));
        EXPECT_EQ(module().available(), launchNo >= 3);
        module().rate();
        EXPECT_EQ(fake->shows, launchNo >= 3 ? 1 : 0) << launchNo;
    }
    EXPECT_EQ(fake->starts, 3);
    ASSERT_EQ(fake->configured.size(), 1u);
    const auto& s = fake->configured[0];
    EXPECT_EQ(s.title, "Game Rating");
    EXPECT_EQ(s.message, "Like this game? Please rate it with 5 stars :)");
    EXPECT_EQ(s.rateLabel, "Rate Now");
    EXPECT_EQ(s.remindLabel, "Not now");
    EXPECT_EQ(s.cancelLabel, "Don't Ask Again");
    EXPECT_EQ(s.daysUntilPrompt, 5);
    EXPECT_EQ(s.launchesUntilPrompt, 5);
    EXPECT_FALSE(s.automaticPrompting);
    EXPECT_EQ(fake->monitors, 1);
    // The earlier launches' lines were cleared, so this is what the third run wrote.
    EXPECT_EQ(messages(), std::vector<std::string>{"RateBox: rate"});
}

TEST_F(RateBox, EachAnswerStoresItsCountAndRemindComesBackOnTheSixthLaunch) {
    struct Case {
        Answer answer;
        int stored;
        const char* line;
        int launchesUntilAvailable;  // -1: never again
    };
    // The prompt returns when the count reaches 3 again: from -3 that takes 6 launches, from -1000
    // it takes 1003. Decline stores the same -1000 as Rate but must stay away for good, so the
    // count alone can't tell the two apart.
    const std::vector<Case> cases = {
        {Answer::Rate, -1000, "RateBox: onUserAttemptToRate", 1003},
        {Answer::Remind, -3, "RateBox: onUserRemindedToRate", 6},
        {Answer::Decline, -1000, "RateBox: onUserDeclineToRate", -1},
    };
    for (const auto& c : cases) {
        // Wiping the stored data lets each case begin without a count or an earlier answer, so
        // three launches bring it to 3.
        std::filesystem::remove_all(root_ / "data");
        std::filesystem::create_directories(root_ / "data");
        auto fake = std::make_shared<FakeRatePrompt>();
        for (int i = 0; i < 3; ++i) launch(fake);
        module().rate();
        fake->reply(c.answer);
        EXPECT_EQ(opened(), nlohmann::json(c.stored)) << c.line;
        EXPECT_TRUE(logged(c.line));
        EXPECT_FALSE(module().available());
        const int shows = fake->shows;
        module().rate();  // answered: the plain prompt stays away for this run
        EXPECT_EQ(fake->shows, shows);

        if (c.launchesUntilAvailable < 0) {
            // Past the count at which a rating would bring it back, across restarts.
            addons().setLocalStore("opened", 2);
            launch(fake);
            EXPECT_FALSE(module().available());
            module().rate(true);
            EXPECT_EQ(fake->shows, shows) << "the box came back after Don't Ask Again";
            continue;
        }
        if (c.launchesUntilAvailable > 100) {
            // One real launch proves that the count climbs, from -1000 to -999. The rest of the
            // way is skipped by storing 2, which the launch after it raises to 3.
            launch(fake);
            EXPECT_EQ(opened(), nlohmann::json(c.stored + 1));
            EXPECT_FALSE(module().available());
            addons().setLocalStore("opened", 2);  // as after a thousand launches
            launch(fake);
            EXPECT_TRUE(module().available()) << c.line;
            continue;
        }
        int launches = 0;
        // After Remind the count passes -2, -1, 0, 1, 2 and 3, so the loop ends after six
        // launches. The limit of 10 keeps a prompt that never returns from looping forever.
        do {
            launch(fake);
            ++launches;
        } while (!module().available() && launches < 10);
        EXPECT_EQ(launches, c.launchesUntilAvailable) << c.line;
    }
}

// At a count of 1 the plain rate() shows nothing, while rate(true) ignores the count. The prompt
// has no settings that early, so they are handed over on this path as well. After Remind the
// forced call still works, unlike after Decline.
TEST_F(RateBox, TheSettingsStarsShowTheBoxBeforeItsTimeWithItsTextsAndRecordTheAnswer) {
    auto fake = std::make_shared<FakeRatePrompt>();
    launch(fake);
    module().rate();
    EXPECT_EQ(fake->shows, 0);
    module().rate(true);
    EXPECT_EQ(fake->shows, 1);
    ASSERT_EQ(fake->configured.size(), 1u);
    EXPECT_EQ(fake->configured[0].title, "Game Rating");
    fake->reply(Answer::Remind);
    EXPECT_EQ(opened(), nlohmann::json(-3));
    module().rate(true);
    module().rate(true);
    EXPECT_EQ(fake->shows, 3);
}

// Without a service no count is stored, however many launches there are. rate(true) then does no
// more than write its line.
TEST_F(RateBox, WithoutTheServiceTheCountIsNeverTouched) {
    for (int i = 0; i < 3; ++i) {
        launch(nullptr);
        EXPECT_FALSE(opened().has_value());
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(
            messages()[0].rfind("RateBox::Error INI RateBox System. Exctension should be in PACKAGE", 0), 0u);
        module().rate(true);
        EXPECT_TRUE(logged("RateBox: rate"));
    }
}

TEST_F(RateBox, TheBoxShowsTheTextsOfEveryLanguageAndItsButtonsAnswer) {
    struct Language {
        const char* code;
        const char* title;
    };
    // A null title means that the exact words are not fixed here; those languages are checked
    // further down to differ from the English title. PRT and ITA are expected to show the English
    // one.
    const std::vector<Language> languages = {
        {"ENG", "Game Rating"}, {"UKR", "Оцінка гри"}, {"RUS", "Оценка Игры"}, {"PRT", "Game Rating"},
        {"ITA", "Game Rating"}, {"ESP", nullptr},      {"DEU", nullptr},       {"FRA", nullptr},
    };
    for (const auto& l : languages) {
        // The previous language ended with Decline, whose stored mark would keep the box from
        // showing in this round.
        std::filesystem::remove_all(root_ / "data");
        std::filesystem::create_directories(root_ / "data");
        VelmoraGameFrameworkAddonsLocalisation::setLanguage(l.code);
        auto prompt = std::make_shared<VelmoraRateBoxPrompt>("");
        launch(prompt);
        // Set again because launch() resets the framework in between; the box takes its texts when
        // rate(true) shows it.
        VelmoraGameFrameworkAddonsLocalisation::setLanguage(l.code);
        module().rate(true);
        ASSERT_TRUE(prompt->box()) << l.code;
        auto box = prompt->box();
        const auto expectText = [&](const std::string& shown, const char* word) {
            const std::string text = VelmoraGameFrameworkAddonsLocalisation::getTranslationByWordId(word);
            // Two empty strings would compare equal, so a missing translation has to be caught on
            // its own.
            EXPECT_FALSE(text.empty()) << l.code << " " << word;
            EXPECT_EQ(shown, text) << l.code << " " << word;
        };
        expectText(box->title()->text(), "ratebox-title");
        expectText(box->message()->text(), "ratebox-message");
        expectText(box->button(Answer::Rate)->text(), "ratebox-rate-now");
        expectText(box->button(Answer::Remind)->text(), "ratebox-not-now");
        expectText(box->button(Answer::Decline)->text(), "ratebox-dont-ask-again");
        if (l.title) {
            EXPECT_EQ(box->title()->text(), l.title) << l.code;
        }
        // The ENG texts stand in only where the language has none of its own.
        if (std::string(l.code) == "ESP" || std::string(l.code) == "DEU" || std::string(l.code) == "FRA") {
            EXPECT_NE(box->title()->text(), "Game Rating") << l.code;
        }

        module().rate(true);  // a second ask while the box is up shows no second box
        EXPECT_EQ(prompt->box(), box);
        // Stands for a press of the button. The prompt lets go of its box, while the local pointer
        // keeps the object alive so that isDisposed() can still be read.
        box->button(Answer::Decline)->dispatchEventWith(platform::display::Event::TRIGGERED, true);
        EXPECT_FALSE(prompt->box());
        EXPECT_TRUE(box->isDisposed());
        EXPECT_EQ(opened(), nlohmann::json(-1000));
        // This mark is stored next to the count and outlasts a restart.
        EXPECT_EQ(addons().getLocalStore("ratebox_never"), nlohmann::json(true));
    }
    // The loop ends on FRA, so the language is put back to English.
    VelmoraGameFrameworkAddonsLocalisation::setLanguage("ENG");
}

}  // namespace
