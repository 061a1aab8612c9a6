/*
 * Hands SDL events built in code to the event source and checks what reaches the stage and the
 * loop, then checks the window's size and drawing. The fixture logs activation as letters and
 * pointer phases as letters with coordinates, so one string shows which notifications came and in
 * what order. Events go directly to handle(), so those tests need neither a window nor SDL's event
 * queue. The source remembers a touch between events, and several cases depend on what the events
 * before them left behind.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/MainLoop.h"
#include "platform/runtime/NativeStage.h"
#include "platform/runtime/sdl/SdlEventSource.h"
#include "platform/runtime/sdl/SdlWindow.h"

namespace {

using platform::PointerEvent;

// For a size change `a` and `b` are width and height, for a move the position. The window id stays
// 0.
SDL_Event windowEvent(SDL_WindowEventID id, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

// A motion event carries the buttons held (`button` as a mask there: 0 = none).
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        // SDL_BUTTON() turns a button number into its mask bit, left 1 into 1 and right 3 into 4.
        // Zero is kept apart because it would shift by -1.
        e.motion.state = button ? SDL_BUTTON(button) : 0;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// The log and the stage are declared before the connections, so they exist before a handler can
// run and outlive the connections.
struct EventFixture : ::testing::Test {
    platform::MainQueue queue;
    platform::ManualClock clock;
    platform::NativeStage stage;
    platform::MainLoop loop{clock, stage, queue};
    platform::SdlEventSource source;
    std::string log;
    platform::Connection a = stage.onActivate.connect([this] { log += "A"; });
    platform::Connection d = stage.onDeactivate.connect([this] { log += "D"; });
    platform::Connection p = stage.onPointer.connect([this](const PointerEvent& e) {
        // Whatever is neither Began nor Moved is logged as E.
        const char* phase = e.phase == PointerEvent::Phase::Began   ? "B"
                            : e.phase == PointerEvent::Phase::Moved ? "M"
                                                                    : "E";
        log += std::string(phase) + "(" + std::to_string(int(e.x)) + "," + std::to_string(int(e.y)) + ")";
    });
    // The source passes changes on during handle(), so the log is complete when this returns and
    // no frame has to run.
    void feed(const std::vector<SDL_Event>& events) {
        for (const auto& e : events) source.handle(e, stage, loop);
    }
};

TEST_F(EventFixture, FocusAndMinimiseGiveOneEventPerChange) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"focus lost then minimised",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED)},
         "D"},
        {"restored then focus back",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         "A"},  // follows the previous case: inactive at its start
        {"repeated focus events",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         ""},
        {"hidden and shown",
         {windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_HIDDEN),
          windowEvent(SDL_WINDOWEVENT_SHOWN)},
         "DA"},
        {"minimised while unfocused, restored but unfocused",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          windowEvent(SDL_WINDOWEVENT_RESTORED)},
         "D"},
    };
    // The cases share one stage and only the log is cleared, so their order is part of the test.
    // They show that being active takes both focus and a visible window: in the last case
    // restoring alone brings no A.
    for (const auto& c : cases) {
        log.clear();
        feed(c.events);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(EventFixture, LeftButtonIsASingleTouchAndHoverIsNot) {
    // mouse() marks the left button as held in these motions by default, even in the hover, so
    // only a press may start a touch. After the release at (12,24) the further motion and the
    // second release add nothing.
    feed({mouse(SDL_MOUSEMOTION, 1, 1),  // hover
          mouse(SDL_MOUSEBUTTONDOWN, 10, 20), mouse(SDL_MOUSEMOTION, 11, 22),
          mouse(SDL_MOUSEBUTTONDOWN, 12, 23, SDL_BUTTON_RIGHT),  // another button: not a second finger
          mouse(SDL_MOUSEBUTTONUP, 12, 24), mouse(SDL_MOUSEMOTION, 50, 50),
          mouse(SDL_MOUSEBUTTONUP, 50, 50)});
    EXPECT_EQ(log, "B(10,20)M(11,22)E(12,24)");
}

TEST_F(EventFixture, TouchWhoseReleaseWasLostEndsAndDoesNotBlockTheNext) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::string expected;
    };
    // A lost release is made up at the last known position, not where it was noticed: the press at
    // (3,4) first ends the touch at (1,2), and the move to (6,6) ends the other at (5,5). The late
    // release at (7,7) then finds no touch to end.
    const std::vector<Case> cases = {
        {"seen at the next press",
         {mouse(SDL_MOUSEBUTTONDOWN, 1, 2), mouse(SDL_MOUSEBUTTONDOWN, 3, 4), mouse(SDL_MOUSEBUTTONUP, 3, 4)},
         "B(1,2)E(1,2)B(3,4)E(3,4)"},
        {"seen at a move with the button up",
         {mouse(SDL_MOUSEBUTTONDOWN, 1, 2), mouse(SDL_MOUSEMOTION, 5, 5), mouse(SDL_MOUSEMOTION, 6, 6, 0),
          mouse(SDL_MOUSEMOTION, 7, 7, 0), mouse(SDL_MOUSEBUTTONUP, 7, 7), mouse(SDL_MOUSEBUTTONDOWN, 8, 8),
          mouse(SDL_MOUSEBUTTONUP, 8, 8)},
         "B(1,2)M(5,5)E(5,5)B(8,8)E(8,8)"},
    };
    for (const auto& c : cases) {
        log.clear();
        feed(c.events);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(EventFixture, ReleaseOutsideTheWindowEndsTheTouch) {
    // Bound to window 7, unlike the fixture's own source, so that events of other windows can be
    // told apart.
    platform::SdlEventSource windowSource(7);
    auto ofWindow = [](SDL_Event e, Uint32 id) {
        // Motion and button events are different members of the SDL_Event union, so the id must be
        // written to the one that matches the type.
        if (e.type == SDL_MOUSEMOTION)
            e.motion.windowID = id;
        else
            e.button.windowID = id;
        return e;
    };
    // Dragged out of the window: with the mouse captured the release comes with our window and outside
    // coordinates; without, SDL has dropped the mouse focus and the release names no window.
    for (Uint32 releaseWindow : {7u, 0u}) {
        log.clear();
        for (const auto& e :
             {ofWindow(mouse(SDL_MOUSEBUTTONDOWN, 10, 10), 7), ofWindow(mouse(SDL_MOUSEMOTION, -3, 900), 7),
              ofWindow(mouse(SDL_MOUSEBUTTONUP, -40, 1500), releaseWindow),
              ofWindow(mouse(SDL_MOUSEBUTTONDOWN, 20, 20), 9)})  // another window
            windowSource.handle(e, stage, loop);
        EXPECT_EQ(log, "B(10,10)M(-3,900)E(-40,1500)") << "release of window " << releaseWindow;
    }
}

TEST_F(EventFixture, ExposureAndSizeChangesAskForARepaint) {
    for (auto id : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
        // The frame uses up any request left by the previous pass, so the flag seen below can only
        // come from the event fed here.
        loop.runFrame();
        ASSERT_FALSE(loop.repaintRequested());
        feed({windowEvent(id, 300, 533)});
        EXPECT_TRUE(loop.repaintRequested()) << int(id);
    }
    loop.runFrame();
    feed({windowEvent(SDL_WINDOWEVENT_MOVED, 5, 5), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(loop.repaintRequested());
}

TEST_F(EventFixture, TouchHeldWhenTheWindowGoesInactiveIsEnded) {
    feed({mouse(SDL_MOUSEBUTTONDOWN, 5, 6), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          mouse(SDL_MOUSEBUTTONUP, 7, 8)});
    // The touch ends before the deactivation is announced, at its last position (5,6), and the
    // real release at (7,8) is then ignored.
    EXPECT_EQ(log, "B(5,6)E(5,6)D");
}

TEST_F(EventFixture, SizeChangesReachTheStageAndQuitReachesTheLoop) {
    std::vector<std::pair<int, int>> sizes;
    auto c = stage.onResize.connect([&](int w, int h) { sizes.emplace_back(w, h); });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    feed({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 711), quit});
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{400, 711}}));
    // Handling SDL_QUIT only records the request, with exit code 0; no frame runs here.
    EXPECT_TRUE(loop.quitRequested());
    EXPECT_EQ(loop.exitCode(), 0);
}

TEST(SdlWindow, FitsThePortraitDesignAspectIntoTheUsableArea) {
    struct Case {
        int usableW, usableH;
        int w, h;
    };
    // The design is 768 by 1364. For 1920 by 1040 the height is 0.9 * 1040 = 936 and the width 936
    // * 768 / 1364, about 527. For 400 by 2000 a height of 1800 would need a width of about 1013,
    // so the width stays 400 and the height becomes 400 * 1364 / 768, about 710. An empty area
    // still gives 1 by 1.
    const std::vector<Case> cases = {
        {1920, 1040, 527, 936},  // 90 % of the height decides
        {400, 2000, 400, 710},   // a narrow area: the width decides
        {768, 1516, 768, 1364},
        {0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        platform::SdlWindow::fitSize(c.usableW, c.usableH, 0.9, w, h);
        EXPECT_EQ(w, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(h, c.h) << c.usableW << "x" << c.usableH;
    }
}

TEST(SdlWindow, HeadlessWindowHasTheDesignSizeAndASoftwareRenderer) {
    platform::SdlWindowOptions options;
    options.headless = true;
    platform::SdlWindow window(options);
    ASSERT_NE(window.renderer(), nullptr);
    EXPECT_TRUE(window.softwareRenderer());
    EXPECT_EQ(window.width(), 768);
    EXPECT_EQ(window.height(), 1364);
    // Three different channel values, so swapped colours would be noticed.
    window.clear(10, 200, 30);
    Uint8 rgba[4] = {};
    SDL_Rect one{3, 3, 1, 1};
    // Reads a single pixel, so the row pitch is 4 bytes. SDL_PIXELFORMAT_RGBA32 means bytes in the
    // order R, G, B, A on any byte order, which lets the array be indexed by channel.
    ASSERT_EQ(SDL_RenderReadPixels(window.renderer(), &one, SDL_PIXELFORMAT_RGBA32, rgba, 4), 0);
    EXPECT_EQ(rgba[0], 10);
    EXPECT_EQ(rgba[1], 200);
    EXPECT_EQ(rgba[2], 30);
}

}  // namespace
