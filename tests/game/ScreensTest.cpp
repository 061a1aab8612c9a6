/*
 * Starts one headless game, waits for the intro's gate to finish, then walks the form entries of
 * forms.xml in document order and requests each by name. Gate announcements land in a shared list
 * that is cleared before each request, so the frame loops and checks see the current screen's gate
 * alone. What the form manager then has on top is compared with the XML entry and with the form's
 * own template. All screens share that running game, so a pop-up has to be closed again before the
 * next entry is requested.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "VelmoraGameFrameworkAddons.h"
#include "app/Application.h"
#include "app/Game.h"
#include "app/GameDisplayLayer.h"
#include "game/GameRunner.h"
#include "game/gates/GameGate.h"
#include "game/gates/GameGateBlinds.h"
#include "game/gates/GameGateVertical2Part.h"
#include "platform/display/Screenshot.h"
#include "platform/runtime/sdl/SdlWindow.h"
#include "support/TempDir.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/depositary/VirtualDisplayObject.h"
#include "tavril/forms/FormStructure.h"
#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"
#include "tavril/forms/VelmoraGameFrameworkFormManager.h"
#include "tavril/gate/VelmoraGameFrameworkGatesManager.h"

namespace {

namespace fs = std::filesystem;
namespace display = platform::display;

// The element of that name among what a form built, or null.
std::shared_ptr<display::DisplayObject> builtElement(const VelmoraGameFrameworkAbstractForm& form,
                                                     const std::string& name) {
    // The kinds are searched in a fixed order and the first match wins: a name borne by both a
    // button and a sprite yields the button.
    for (const auto& b : form.formButtons())
        if (b->name() == name)
            return b;
    for (const auto& i : form.formSprites())
        if (i->name() == name)
            return i;
    for (const auto& m : form.formMovies())
        if (m->name() == name)
            return m;
    for (const auto& t : form.formTextFields())
        if (t->name() == name)
            return t;
    return nullptr;
}

// The store and share buttons that the screens hide on the phone and tablet road, which the desktop takes.
bool hiddenOnTheDesktop(const std::string& screen, const std::string& item) {
    const bool store = item == "ios" || item == "google";
    // rfind with start position 0 can match at the very beginning and nowhere else, so this is a
    // prefix test: "select_level_2" passes, while "my_select_level_2" gives npos.
    if (screen.rfind("select_level_", 0) == 0 || screen == "lost")
        return store;
    if (screen == "complete")
        return store || item == "facebook" || item == "twitter";
    return false;
}

// The NAME of the game's gate that runs now, or "" for none or another gate.
std::string runningGate() {
    // A dynamic cast also matches derived classes, so plain GameGate is tried last and cannot
    // claim an object of the two kinds named before it. With no current gate all three casts give
    // null and the result is "".
    auto gate = VelmoraGameFrameworkGatesManager::instance().currentGate();
    if (std::dynamic_pointer_cast<GameGateVertical2Part>(gate))
        return GameGateVertical2Part::NAME;
    if (std::dynamic_pointer_cast<GameGateBlinds>(gate))
        return GameGateBlinds::NAME;
    if (std::dynamic_pointer_cast<GameGate>(gate))
        return GameGate::NAME;
    return "";
}

// Every screen of the shipped forms XML, asked for by name after the start-up: it opens through its gate
// (pop-ups at once), is the top form afterwards and has every item of its entry, on the stage, where its
// template (or its anchor to the visible edge) puts it. With TB_SCREENS_DIR set, a screenshot of each
// screen is written there.
TEST(Screens, EveryScreenOfTheTableOpensThroughItsGateWithItsItems) {
    // Declared before the application and the game, so it is destroyed after both and the data
    // directory outlives them.
    TempDir data;
    app::AppOptions options;
    options.headless = true;
    options.dataDir = data.path();
    options.packageDir = TB_BINARY_DIR;
    std::ostringstream err;
    app::Application application(options, err);
    ASSERT_TRUE(application.start()) << err.str();
    app::Game game(application);
    game.start();

    auto& framework = VelmoraGameFramework::instance();
    auto& manager = VelmoraGameFrameworkFormManager::instance();
    auto& loop = application.mainLoop();
    std::vector<std::string> gateEvents;
    // The callbacks write to gateEvents by reference. The connections are declared after that list
    // and are therefore destroyed before it.
    std::vector<platform::Connection> listeners;
    for (const char* type : {VelmoraGameFrameworkEvent::GATE_START, VelmoraGameFrameworkEvent::GATE_CLOSE,
                             VelmoraGameFrameworkEvent::GATE_FINISH}) {
        listeners.push_back(framework.addEventListener(
            type, [&](const VelmoraGameFrameworkEvent& e) { gateEvents.push_back(e.type()); }));
    }
    auto finished = [&] {
        return std::find(gateEvents.begin(), gateEvents.end(), "game_gate_finish") != gateEvents.end();
    };
    // The frame limit turns a gate that never ends into a failed assertion instead of a test that
    // hangs.
    for (int i = 0; i < 1200 && !finished(); ++i) runFrameAfterOwedResults(loop);
    ASSERT_TRUE(finished()) << "the intro's gate ended";

    pugi::xml_document forms;
    ASSERT_TRUE(forms.load_file((fs::path(TB_BINARY_DIR) / "data" / "forms.xml").c_str()));
    const char* shots = getenv("TB_SCREENS_DIR");
    auto& addons = VelmoraGameFrameworkAddons::instance();

    for (auto form : forms.child("forms").children("form")) {
        const std::string name = form.child("name").text().as_string();
        // A missing popup element reads as 0 in pugixml, so such an entry counts as an ordinary
        // screen.
        const bool popup = form.child("popup").text().as_int() != 0;
        SCOPED_TRACE(name);
        // A finish event left from the previous screen would make finished() true at once, and the
        // wait below would run no frames.
        gateEvents.clear();
        // The screen open since the start-up is still the last request: asking again is ignored.
        const bool repeated = manager.currentName() == name;
        // The current name has to be compared before this call, since the request itself may
        // change it.
        framework.goToForm(name);
        if (popup || repeated) {
            EXPECT_TRUE(gateEvents.empty()) << "a pop-up opens without a gate, a repeated request runs none";
        } else {
            // Its own gate animates: the screen is not covered yet when the request returns.
            EXPECT_EQ(runningGate(), form.child("gate").text().as_string());
            EXPECT_EQ(std::count(gateEvents.begin(), gateEvents.end(), "game_gate_close"), 0);
            for (int i = 0; i < 600 && !finished(); ++i) runFrameAfterOwedResults(loop);
            EXPECT_TRUE(finished()) << "its gate ended";
            EXPECT_FALSE(framework.gateContainer() && framework.gateContainer()->numChildren() > 0)
                << "the gate left the transition layer";
        }
        // Let pop-up and clip animations settle.
        for (int i = 0; i < 90; ++i) loop.runFrame();
        // back() on an empty list is undefined, hence an assertion that ends the whole test. The
        // EXPECT checks let the walk go on to the remaining screens.
        ASSERT_FALSE(manager.forms().empty());
        auto top = manager.forms().back();
        ASSERT_TRUE(top->formStructure());
        EXPECT_EQ(top->formStructure()->name(), name);
        // A pop-up lies over the screen that was open before it, which makes two forms; an
        // ordinary screen replaces its predecessor, which leaves one.
        EXPECT_EQ(manager.forms().size(), popup ? 2u : 1u);
        ASSERT_TRUE(top->virtualTemplate()) << "the template exists";
        const auto& tpl = *top->virtualTemplate();
        // A template without a finite position counts as being at 0. Otherwise a NaN would spread
        // into the expected coordinates and fail each comparison.
        const double tx = std::isfinite(tpl.x()) ? tpl.x() : 0;
        const double ty = std::isfinite(tpl.y()) ? tpl.y() : 0;
        const auto origin = top->localToGlobal({0, 0});

        for (auto item : form.child("structure").children("item")) {
            const std::string itemName = item.child("name").text().as_string();
            SCOPED_TRACE(itemName);
            auto element = builtElement(*top, itemName);
            ASSERT_TRUE(element) << "the item was built";
            EXPECT_NE(element->stage(), nullptr) << "the item is on the stage";
            // Compared as an equality, so an item that is shown although it should be hidden fails
            // just like the reverse.
            EXPECT_EQ(element->visible(), !hiddenOnTheDesktop(name, itemName))
                << "shown unless the screen hides it on phones, tablets and the desktop";
            auto record = tpl.getChildrenByName(itemName);
            ASSERT_TRUE(record);
            // A finite dxX takes the place of x, it is not added to it. With x 40, dxX 55 and a
            // template at 10 the item is expected at 65; with dxX not finite, at 50. The same
            // holds for dyY and y.
            double x = std::isfinite(record->dxX()) ? record->dxX() : record->x();
            double y = std::isfinite(record->dyY()) ? record->dyY() : record->y();
            x += tx;
            y += ty;
            const auto at = element->localToGlobal({0, 0});
            // For an anchored item one vertical edge is checked and its x is not compared; if both
            // anchors are present, bottom decides. With a visible bottom of 800, an anchor of 20
            // and ty 0, the item's lower edge must be within 1.5 of 780.
            if (item.child("bottom")) {
                const double bottom = item.child("bottom").text().as_double();
                const auto b = element->getBounds(nullptr);
                EXPECT_NEAR(b.y + b.height, addons.bottom() - bottom + ty, 1.5) << "anchored at the bottom";
            } else if (item.child("top")) {
                const auto b = element->getBounds(nullptr);
                EXPECT_NEAR(b.y, addons.top() + item.child("top").text().as_double() + ty, 1.5)
                    << "anchored at the top";
            } else if (!(name == "outro" && itemName == "bg")) {  // the outro scrolls its picture
                // Subtracting the form's own global origin leaves the offset inside the form: an
                // origin at 100 and an item at 130 give 30.
                EXPECT_NEAR(at.x - origin.x, x, 1.0) << "x from the template";
                EXPECT_NEAR(at.y - origin.y, y, 1.0) << "y from the template";
            }
        }
        if (shots) {
            fs::create_directories(shots);
            // Draws the state reached after the settling frames before the renderer's picture is
            // written to the file.
            ASSERT_TRUE(game.displayLayer()->renderNow());
            EXPECT_TRUE(platform::display::writeScreenshot(application.window()->renderer(),
                                                           (fs::path(shots) / (name + ".png")).string()));
        }
        // A pop-up left open would still be in the manager's list at the next entry and upset the
        // count of one or two forms. The extra frames give its closing time to run.
        if (popup) {
            top->close();
            for (int i = 0; i < 60; ++i) loop.runFrame();
            EXPECT_TRUE(top->formDisposed()) << "the pop-up closed";
        }
    }
}

}  // namespace
