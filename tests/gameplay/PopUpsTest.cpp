/*
 * Opens pop-ups and menus by notification, then checks their place, their effect on the clock and
 * what their buttons send. The set-up supplies layouts and pictures and starts a field; open sends
 * a request and picks up the newest pop-up from the view registry, and press triggers one of its
 * buttons. A pop-up stops the clock and a menu leaves it running, while closing either kind by id
 * leaves play going.
 */
#include <gmock/gmock.h>

#include "GameplayFixture.h"
#include "model/NotificationBodies.h"
#include "platform/display/Event.h"
#include "view/ButtonGame.h"
#include "view/backGrounds/PopUpDefaultBackGround.h"
#include "view/gameInterface/InterfaceHelpPictures.h"
#include "view/popUps/PopUp.h"
#include "view/ui/MenuGame.h"

using namespace gameplay_test;

namespace {

// AssetPopUpFail and AssetPopUpChooseHouse get no layout here. Tests look for the error logged
// about each of them, so adding such a layout would break those tests.
class PopUpsTest : public GameplayFixture {
  public:
    void SetUp() override {
        GameplayFixture::SetUp();
        pictures["AssetPopUpDefaultBackGround"] = 1;
        // The number is the count of frames: help page 15 shows frame 14, the last one.
        pictures["AssetInterfaceHelpPictures"] = 15;
        for (const char* b : {"AssetButtonClose", "AssetButtonRestart", "AssetButtonNext", "AssetButtonBack"})
            pictures[b] = 2;
        // The order of children matters: the help layout lists its back last and the win layout
        // lists it first, and the index checks rely on that difference.
        layouts["AssetPopUpHelp"] = layout({child("pictures", "AssetInterfaceHelpPictures", 20, 30),
                                            child("buttonClose", "AssetButtonClose", 300, 10),
                                            child("back", "AssetPopUpDefaultBackGround")});
        layouts["AssetPopUpWin"] = layout({child("back", "AssetPopUpDefaultBackGround"),
                                           child("buttonRestart", "AssetButtonRestart", 10, 10),
                                           child("buttonLevelUp", "AssetButtonNext", 100, 10)});
        layouts["AssetMenuGame"] = layout({child("buttonLevelDown", "AssetButtonBack", 0, 0),
                                           child("buttonReturn", "AssetButtonBack", 60, 0)});
        startField();
        tick();
    }
    // Relies on the notification being handled before it returns. If the request opens nothing,
    // the result is the newest pop-up already there, and null only when there is none; a menu
    // counts too, being a PopUp.
    std::shared_ptr<PopUp> open(const std::string& name, NotificationBody params = {}) {
        PopUpRequest request;
        request.popUp = name;
        request.params = std::move(params);
        bus().sendNotification("create_popup", request);
        return top<PopUp>();
    }
    // Walks the registry from its end, where the latest views stand, and returns the first of type
    // T. With two win pop-ups open this gives the second.
    template <class T>
    std::shared_ptr<T> top() {
        const auto& list = views().arrObjects();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (auto t = std::dynamic_pointer_cast<T>(*it))
                return t;
        return nullptr;
    }
    // Looks through the direct children for an exact name. It returns straight after the event
    // because a handler may close the pop-up and change the list being walked. A missing button
    // fails the test without stopping it.
    static void press(PopUp& popUp, const std::string& button) {
        for (const auto& c : popUp.getAllChildren()) {
            if (auto* b = dynamic_cast<ButtonGame*>(c.get()); b && b->name() == button) {
                platform::display::Event triggered(platform::display::Event::TRIGGERED, true);
                b->dispatchEvent(triggered);
                return;
            }
        }
        ADD_FAILURE() << "no button " << button;
    }
    bool running() const { return GlobalTimer::getInstance().running(); }
};

TEST_F(PopUpsTest, TheHelpPopUpPausesPlayShowsItsPageAndClosesByItsButton) {
    auto popUp = open("AssetPopUpHelp", 3);
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->id(), "AssetPopUpHelp");
    EXPECT_EQ(popUp->parent(), field.get());
    EXPECT_EQ(field->getChildIndex(popUp.get()), field->numChildren() - 1);
    EXPECT_FALSE(running());
    EXPECT_FALSE(popUp->enabledElement());
    EXPECT_FLOAT_EQ(popUp->x(), 768 / 2.0f - popUp->width() / 2);
    // The pop-up is a child of the field, which itself stands 170 down, so that amount is taken
    // off to centre it. With a height of 364, y is 682 - 182 - 170 = 330 in the field and 500 on
    // the screen.
    EXPECT_FLOAT_EQ(popUp->y(), 1364 / 2.0f - popUp->height() / 2 - 170);
    auto pictures =
        std::dynamic_pointer_cast<IViewObject>(popUp->getChildByClassName("AssetInterfaceHelpPictures"));
    ASSERT_TRUE(pictures && pictures->content());
    // Pages count from 1 and frames from 0, so page 3 is frame 2.
    EXPECT_EQ(pictures->content()->currentFrame(), 2);
    // Children are shown inside the pop-up without registering; the backdrop, added last, goes to index 1
    // (the Win pop-up's, its first child, stays at 0).
    auto back = popUp->getChildById("back");
    EXPECT_FALSE(views().contains(dynamic_cast<IAppValue*>(back.get())));
    EXPECT_EQ(popUp->container()->getChildIndex(&back->display()), 1);

    auto win = open("AssetPopUpWin");
    EXPECT_EQ(win->container()->getChildIndex(&win->getChildById("back")->display()), 0);
    bus().sendNotification("remove_popup", std::string("AssetPopUpWin"));
    // Removing the win pop-up has set the clock going although the help pop-up is still open.
    // Without this new pause, the check after the button press would prove nothing.
    bus().sendNotification("pause_game", true);

    press(*popUp, "buttonClose");
    EXPECT_TRUE(running());
    EXPECT_TRUE(popUp->isDead());
    EXPECT_FALSE(views().contains(static_cast<IAppValue*>(popUp.get())));
}

TEST_F(PopUpsTest, HelpPagesOutsideThePicturesAreClampedOrLeftAlone) {
    // Page 16 is not brought back to the last frame, 14: the picture stays at frame 0, where 0 and
    // -4 end up too.
    for (auto [page, frame] : std::vector<std::pair<int, int>>{{1, 0}, {15, 14}, {0, 0}, {-4, 0}, {16, 0}}) {
        SCOPED_TRACE(page);
        auto popUp = open("AssetPopUpHelp", page);
        auto pictures =
            std::dynamic_pointer_cast<IViewObject>(popUp->getChildByClassName("AssetInterfaceHelpPictures"));
        EXPECT_EQ(pictures->content()->currentFrame(), frame);
        bus().sendNotification("remove_popup", std::string("AssetPopUpHelp"));
    }
}

TEST_F(PopUpsTest, ClosingOneOfTwoPopUpsOfOneIdRemovesTheFirstAndResumes) {
    auto first = open("AssetPopUpWin");
    auto second = open("AssetPopUpWin");
    ASSERT_NE(first, second);
    bus().sendNotification("remove_popup", std::string("AssetPopUpWin"));
    EXPECT_TRUE(first->isDead());
    EXPECT_FALSE(second->isDead());
    // Resuming does not wait for the other pop-up: the clock runs while the second is still open.
    EXPECT_TRUE(running());
}

TEST_F(PopUpsTest, APopUpWithoutALayoutIsNotOpenedAndPlayGoesOn) {
    // No pop-up is open yet, so open cannot return an older one and null really means that nothing
    // was created.
    EXPECT_EQ(open("AssetPopUpFail"), nullptr);
    EXPECT_TRUE(logged("Error. PopUp: no layout 'AssetPopUpFail'"));
    EXPECT_TRUE(running());
    bus().sendNotification("remove_menu", std::string("AssetMenuGame"));  // nothing of that id: play resumes
    EXPECT_TRUE(running());
}

TEST_F(PopUpsTest, PopUpButtonsTurnIntoNotificationsToThePlayField) {
    struct Case {
        const char* button;
        NotificationBody params;
        const char* sent;
    };
    // The parameter decides what buttonLevelUp sends: false asks for another level, true goes back
    // to the houses.
    const std::vector<Case> cases = {
        {"buttonRestart", {}, "restart_level"},
        {"buttonLevelUp", false, "change_level"},
        {"buttonLevelUp", true, "return_to_main"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.sent);
        auto popUp = open("AssetPopUpWin", c.params);
        ASSERT_TRUE(popUp);
        const int before = count(c.sent);
        press(*popUp, c.button);
        EXPECT_EQ(count(c.sent), before + 1);
        EXPECT_TRUE(running());  // the play field resumes (or, going back to the houses, restarts the clock)
        // Closes whatever the button left open, so the next case does not start with a leftover
        // pop-up.
        bus().sendNotification("remove_popup", std::string("AssetPopUpWin"));
    }
}

TEST_F(PopUpsTest, AMenuStandsAtItsPointWithoutPausingAndActsByItsButtons) {
    PopUpRequest request;
    request.popUp = "AssetMenuGame";
    // The point becomes the menu's position as it is, with none of the centring that the help
    // pop-up gets.
    request.p = display::Point{40, 50};
    bus().sendNotification("create_menu", request);
    auto menu = top<MenuGame>();
    ASSERT_TRUE(menu);
    EXPECT_FLOAT_EQ(menu->x(), 40);
    EXPECT_FLOAT_EQ(menu->y(), 50);
    EXPECT_TRUE(running());

    const int changes = count("change_level");
    press(*menu, "buttonLevelDown");
    EXPECT_EQ(count("change_level"), changes + 1);

    press(*menu, "buttonReturn");  // the menu closes, the level is cleared and the house chooser follows
    EXPECT_TRUE(menu->isDead());
    EXPECT_EQ(count("return_to_main"), 1);
    tick(20);
    // The house chooser has no layout in this fixture, so the logged error is the proof that it
    // was asked for. The ticks before it leave time for the request to come.
    EXPECT_TRUE(logged("Error. PopUp: no layout 'AssetPopUpChooseHouse'"));
}

}  // namespace
