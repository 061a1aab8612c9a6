#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "AssetError.h"
#include "Preloader.h"
#include "TolvaniApi.h"
#include "Trufflebash.h"
#include "VelmoraGameFrameworkAddons.h"
#include "VelmoraGameFrameworkAddonsEvents.h"
#include "tavril/FrameworkFixture.h"

namespace {

// What the stand-ins saw: the picture shown over the stage, its button's click, the portal's navigation.
struct Seen {
    // Counts pictures made by the factory, while `shown` counts shows that succeeded. A picture
    // that throws while showing therefore leaves 1 here and 0 there.
    int pictures = 0;
    int shown = 0;
    bool showThrows = false;
    std::function<void()> click;
    int navigations = 0;
    bool navigateThrows = false;
};
Seen seen;

// The error picture as a build would provide it, without a page.
class StandInAssetError : public AssetError {
  public:
    // The throw comes before the count, so a failed show leaves `shown` at 0.
    void show(platform::NativeStage&) override {
        if (seen.showThrows)
            throw std::runtime_error("the page has no room");
        ++seen.shown;
    }
    // The handler is kept, not run: the test clicks by calling it, and an empty function means
    // that no button was wired.
    void onButtonClick(std::function<void()> onClick) override { seen.click = std::move(onClick); }
};

class StandInPortal : public TolvaniApi {
  public:
    void init(platform::NativeStage&, const std::string&, std::function<void()>) override {}
    bool facebook() const override { return false; }
    void navigateGame() override {
        if (seen.navigateThrows)
            throw std::runtime_error("the portal is away");
        ++seen.navigations;
    }
};

class ContextError : public FrameworkFixture {
  protected:
    void TearDown() override {
        AssetError::classes().add(AssetError::CLASS_NAME, nullptr);
        Preloader::tolvaniApi().reset();
        FrameworkFixture::TearDown();
    }
    static platform::PlatformProfile web() {
        auto p = desktop();
        p.playerType = "PlugIn";
        return p;
    }
    static void raise() {
        VelmoraGameFrameworkAddons::instance().dispatchEventWith(
            VelmoraGameFrameworkAddonsEvents::TAVRIL_CONTEXT3D_ERROR);
    }
    bool loggedPart(const std::string& part) const {
        for (const auto& l : lines) {
            if (l.message.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
};

TEST_F(ContextError, TheWebBuildStretchesTheStageAndShowsThePictureWhoseButtonLeadsToThePortal) {
    struct Case {
        const char* what;
        bool web;
        bool pictureFiled;
        bool showThrows;
        bool portal;
        bool navigateThrows;
        const char* scaleMode;
        int shown;
        bool clickable;
        // Expected for one click. The test clicks twice and compares with the double.
        int navigations;
        const char* logLine;  // part of a logged line, or ""
    };
    const Case cases[] = {
        {"web with a portal", true, true, false, true, false, "exactFit", 1, true, 1, ""},
        {"web without a portal: the click does nothing", true, true, false, false, false, "exactFit", 1, true,
         0, ""},
        {"a portal that fails at the click", true, true, false, true, true, "exactFit", 1, true, 0,
         "the portal's game page failed"},
        {"a picture that cannot be shown wires no button", true, true, true, true, false, "exactFit", 0,
         false, 0, "the error picture could not be shown"},
        {"a build without the picture still stretches the stage", true, false, false, true, false, "exactFit",
         0, false, 0, "this build has no error picture"},
        {"phones, tablets and the desktop: nothing", false, true, false, true, false, "noScale", 0, false, 0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetFramework();
        install(c.web ? web() : desktop());
        lines.clear();
        // Also drops the click handler of the row before. Without this the third row's handler
        // would still be set in the fourth, which expects none.
        seen = {};
        seen.showThrows = c.showThrows;
        seen.navigateThrows = c.navigateThrows;
        AssetError::classes().add(AssetError::CLASS_NAME,
                                  c.pictureFiled ? platform::ClassRegistry<AssetError>::Factory([] {
                                      ++seen.pictures;
                                      return std::make_shared<StandInAssetError>();
                                  })
                                                 : nullptr);
        if (c.portal)
            Preloader::tolvaniApi() = std::make_shared<StandInPortal>();
        else
            Preloader::tolvaniApi().reset();

        platform::NativeStage stage;
        Trufflebash main(stage);
        main.ini();
        // Checked after `ini` so that a later "exactFit" can only come from the event.
        ASSERT_EQ(stage.scaleMode(), "noScale");
        raise();
        EXPECT_EQ(stage.scaleMode(), c.scaleMode);
        EXPECT_EQ(seen.shown, c.shown);
        // The phone and desktop row files a picture too, yet expects that none is made.
        EXPECT_EQ(seen.pictures, c.web && c.pictureFiled ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(seen.click), c.clickable);
        // The second click shows that the handler can be used again. In the row with the failing
        // portal it also shows that the exception stays inside the handler, as one that escaped
        // would fail the test.
        if (seen.click) {
            seen.click();
            seen.click();
        }
        EXPECT_EQ(seen.navigations, 2 * c.navigations) << "each click navigates";
        if (*c.logLine) {
            EXPECT_TRUE(loggedPart(c.logLine)) << c.logLine;
        }
    }
}

}  // namespace
