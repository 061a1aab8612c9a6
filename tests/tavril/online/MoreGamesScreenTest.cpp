/*
 * Drives the list of other games and the screen that shows it from end to end: a loopback server
 * hands out the XML list and the icons, and the tests look at the tiles, the badge, the log and
 * the addresses opened. A test calls serve() before start(), because start() runs the first load;
 * a second serve() counts only once the clock has moved on and update() has started another load.
 * Icons then need settleIcons(), which ends the loads before it pulses the display layer. The list
 * is one shared instance, so the screens and the badge of a test see the same state.
 */
#include <gtest/gtest.h>

#include "LoopbackServer.h"
#include "OnlineFixture.h"
#include "platform/display/Event.h"
#include "platform/display/Quad.h"
#include "platform/display/Renderer.h"
#include "platform/display/SoftwareSurface.h"
#include "platform/display/Stage.h"
#include "platform/runtime/UrlOpener.h"
#include "tavril/depositary/AddonsDepositary.h"
#include "tavril/view/VelmoraMoreGamesNatificatorImage.h"
#include "tavril/view/VelmoraMoreGamesSprite.h"

namespace {

namespace display = platform::display;
using State = VelmoraGameItemSprite::State;

// Has to match the path that installOnline() puts into moreGamesUrl. The number after the question
// mark is left out here, as the server finds its answers without the query.
const char* kListPath = "/api/xml/mobile/games.xml";

// A 4 x 4 opaque red PNG.
const std::vector<std::uint8_t> kRedIcon = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9,
    0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xb8,
    0x23, 0xa7, 0xf1, 0x1f, 0x19, 0x33, 0x90, 0x2e, 0x00, 0x00, 0x83, 0x08, 0x22, 0x11, 0x0b,
    0xc9, 0x55, 0x50, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class MoreGamesScreen : public OnlineFixture {
  protected:
    // The pages go under root_/package because installOnline() names that folder as packageDir.
    // copy_file refuses a target that already exists, so root_ has to be fresh for each test.
    void SetUp() override {
        OnlineFixture::SetUp();
        // The add-ons' real pages, as the build made them.
        for (const char* f : {"dep/xml/addon_atlas.xml", "dep/xml/addon_atlas_2.xml",
                              "dep/png/x2/addon_atlas.png", "dep/png/x2/addon_atlas_2.png"}) {
            const auto to = root_ / "package" / f;
            std::filesystem::create_directories(to.parent_path());
            std::filesystem::copy_file(std::filesystem::path(TB_BINARY_DIR) / f, to);
        }
        // The picture holds zero bytes, so the string is built from a pair of iterators; building
        // it from a plain char pointer would stop at the first zero.
        server.set("/icons/red.png", {200, std::string(kRedIcon.begin(), kRedIcon.end()), "image/png"});
        // The opener keeps the address and reports success, so a press on a tile can be checked
        // without a browser. It captures this and therefore must not outlive the fixture.
        platform::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // Taken out before the base class tears down, since the opener still points at this
        // fixture's list of addresses.
        platform::setUrlOpener(nullptr);
        OnlineFixture::TearDown();
    }

    // The icon is a path on the loopback server and has to begin with a slash, as it is put
    // straight after base(). Nothing is escaped, so an ampersand in an argument would make the
    // list invalid XML.
    std::string game(const std::string& id, const std::string& icon = "/icons/red.png",
                     const std::string& version = "1.0.0") const {
        return "<game><id>" + id + "</id><image>" + server.base() + icon + "</image><web><version>" +
               version + "</version><url>https://games.test/" + id + "</url></web></game>";
    }
    // Replaces the answer for the next load; a list that has already been read stays as it was.
    // The order of the games matters to the tests, because the screen shows them from last to
    // first.
    void serve(const std::vector<std::string>& games) {
        std::string body = "<games>";
        for (const auto& g : games) body += g;
        server.set(kListPath, {200, body + "</games>"});
    }
    // The add-ons' start-up as the framework runs it: its pictures, the list and its first load.
    void start(bool waitForList = true) {
        // SetUp() installed the settings with an empty base and so with no list address. They are
        // installed again now that the server's address is known, and before the add-ons are
        // fetched, because installOnline() resets the framework.
        installOnline(desktop(), server.base());
        auto& addons = VelmoraGameFrameworkAddons::instance();
        // The id is in mixed case here while the lists served below spell it in lower case. The
        // tests for the game's own entry rely on the two being taken as the same game.
        auto descriptor = std::make_shared<pugi::xml_document>();
        descriptor->load_string(
            "<application><id>com.tolvani.TruffleBash</id><versionNumber>1.0.4</versionNumber></"
            "application>");
        addons.ini(nullptr, "full", {}, {}, descriptor);
        addons.setResolution({0, 0, 768, 1364});
        addons.setTavril(layer);
        layer->start();
        addons.attachDelayDrivers(nativeFrames);
        // The delays are stepped by hand inside the wait, as nothing here emits nativeFrames.
        // ASSERT_TRUE returns without a value, so this helper has to stay void.
        ASSERT_TRUE(pumpUntil([&] {
            addons.nativeDelays().frame();
            return addons.addonsDepositary()->completed() &&
                   (!waitForList || VelmoraMoreGamesModule::instance().initialized());
        }));
    }
    // Runs the loader until no icon is in flight, then two display frames for the tiles to build.
    void settleIcons() {
        // The loads have to end before the pulse: a tile counts its frames from the arrival of its
        // icon, so pulses given earlier would leave it unbuilt.
        ASSERT_TRUE(pumpLoads());
        layer->pulse(3);
    }
    static VelmoraMoreGamesModule& list() { return VelmoraMoreGamesModule::instance(); }
    static std::vector<std::string> ids(const VelmoraMoreGamesSprite& screen) {
        std::vector<std::string> out;
        for (const auto& t : screen.tiles()) out.push_back(t->structure().id());
        return out;
    }
    // A tile whose picture is not built yet also answers false. A test that expects no mark
    // therefore has to call settleIcons() first, or it would pass without having looked at
    // anything.
    static bool hasNewMark(const VelmoraGameItemSprite& tile) {
        // The template and the icon on white, plus the new mark when unseen.
        return tile.picture() && tile.picture()->numChildren() == 4;
    }

    LoopbackServer server;
    std::shared_ptr<FakeDisplayLayer> layer = std::make_shared<FakeDisplayLayer>();
    platform::Signal<const platform::FrameInfo&> nativeFrames;
    // Filled by the opener in the order of the presses, so a test can compare both the addresses
    // and their order.
    std::vector<std::string> opened;
};

TEST_F(MoreGamesScreen, TheGridShowsAsManyTilesAsItsLayoutHoldsInRowsFromTheBoardsCorner) {
    std::vector<std::string> games;
    // Thirty games are more than either layout holds, so the tile count comes from the layout and
    // not from the list. The icon is not on the server, which does not matter here, as only places
    // and order are checked.
    for (int i = 0; i < 30; ++i) games.push_back(game("g" + std::to_string(i), "/no-icon.png"));
    serve(games);
    start();
    struct Case {
        bool landscape;
        std::size_t tiles;
        int second;    // the first tile of the second row
        float dx, dy;  // the first tile's offset from the board, and the second row's
        float rowY;
    };
    // The index of the second row's first tile is also the number of columns: 24 tiles make four
    // rows of 6 in landscape, 20 make five rows of 4 in portrait. The rows lie 244 - 68 = 176 and
    // 271 - 79 = 192 apart.
    for (const Case& c : {Case{true, 24, 6, 48, 68, 244}, Case{false, 20, 4, 72, 79, 271}}) {
        auto screen = VelmoraGameFrameworkAddons::instance().getMoreGamesForm(c.landscape);
        ASSERT_TRUE(screen->background());
        ASSERT_EQ(screen->tiles().size(), c.tiles);
        const float bx = screen->background()->x(), by = screen->background()->y();
        EXPECT_FLOAT_EQ(screen->tiles()[0]->x(), bx + c.dx);
        EXPECT_FLOAT_EQ(screen->tiles()[0]->y(), by + c.dy);
        EXPECT_FLOAT_EQ(screen->tiles()[c.second]->x(), bx + c.dx);
        EXPECT_FLOAT_EQ(screen->tiles()[c.second]->y(), by + c.rowY);
        EXPECT_EQ(screen->tiles()[0]->structure().id(), "g29") << "the last listed comes first";
        // The backdrop takes the full width given to setResolution() in start(), whichever layout
        // is asked for.
        EXPECT_EQ(screen->backdrop()->width(), 768);
        // Three children besides the tiles: 27 in landscape and 23 in portrait.
        EXPECT_EQ(screen->numChildren(), static_cast<int>(3 + c.tiles));
        screen->dispose();
    }
}

TEST_F(MoreGamesScreen, TheGamesOwnEntryLeadsWithTheUpdateMarkOnlyWhenANewerVersionIsListed) {
    // The listed version equals the 1.0.4 of the descriptor, so the game's own entry is left out
    // and the other two remain in reverse order.
    serve({game("a"), game("com.tolvani.trufflebash", "/icons/red.png", "1.0.4"), game("b")});
    start();
    auto same = VelmoraMoreGamesSprite::create(false);
    EXPECT_EQ(ids(*same), (std::vector<std::string>{"b", "a"}));
    same->dispose();

    serve({game("a"), game("com.tolvani.trufflebash", "/icons/red.png", "1.0.5"), game("b")});
    VelmoraEnvironment::current().clock;  // the reload waits out the interval
    clock->advance(1001);
    list().update();
    // The wait relies on update() having taken initialized() back to false. If it stayed true, the
    // wait could end on its first pass with the old list still in place.
    ASSERT_TRUE(pumpUntil([] { return list().initialized(); }));
    auto newer = VelmoraMoreGamesSprite::create(false);
    // 1.0.5 is newer than 1.0.4, so the own entry is kept and goes first, although it stands in
    // the middle of the list; the others follow from last to first.
    EXPECT_EQ(ids(*newer), (std::vector<std::string>{"com.tolvani.trufflebash", "b", "a"}));
    EXPECT_TRUE(newer->tiles()[0]->update());
    EXPECT_FALSE(newer->tiles()[1]->update());
    newer->dispose();
}

TEST_F(MoreGamesScreen, TilesShowTheirIconOrKeepThePlaceholderAndAlwaysOpenTheirPage) {
    // Reversed on the screen: coopcatapult is tile 0, missing is 1, fetched is 2 and
    // barnyardbounce is 3. The indexes below depend on this order.
    serve({game("com.tolvani.barnyardbounce", "/icons/none.png"), game("fetched"),
           game("missing", "/icons/none.png"), game("coopcatapult", "/icons/red.png?v=2")});
    start();
    auto screen = VelmoraMoreGamesSprite::create(false);
    ASSERT_EQ(screen->tiles().size(), 4u);
    const auto& builtIn = *screen->tiles()[3];
    EXPECT_EQ(builtIn.state(), State::Finished) << "a built-in icon is used at once, nothing is fetched";
    EXPECT_FALSE(builtIn.spinner());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(screen->tiles()[i]->spinner()) << "turning while the icon loads";
    settleIcons();
    const auto& withQuery = *screen->tiles()[0];
    const auto& missing = *screen->tiles()[1];
    const auto& fetched = *screen->tiles()[2];
    EXPECT_EQ(fetched.state(), State::Finished);
    EXPECT_EQ(withQuery.state(), State::Finished);
    EXPECT_FALSE(fetched.spinner());
    EXPECT_EQ(missing.state(), State::Failed);
    EXPECT_FALSE(missing.spinner());
    EXPECT_TRUE(logged("handlerImageError"));
    bool asked = false;
    // The number is the fixture's randomValue. The address already has a question mark, so "?v=2"
    // becomes "?v=2&0.25" rather than getting a second one.
    for (const auto& r : server.requests()) asked = asked || r == "/icons/red.png?v=2&0.25";
    EXPECT_TRUE(asked) << "an address with a query gets the number after an &";
    // Two games name this picture, barnyardbounce and missing, so a count of one shows that the
    // built-in icon kept the first from asking. The prefix test lets the number at the end of the
    // address pass.
    int noneAsked = 0;
    for (const auto& r : server.requests()) noneAsked += r.rfind("/icons/none.png", 0) == 0 ? 1 : 0;
    EXPECT_EQ(noneAsked, 1) << "only the tile without a built-in icon fetches";

    // The tile whose icon failed is pressed first, to show that a missing picture does not take
    // away its link.
    missing.button()->dispatchEventWith(display::Event::TRIGGERED);
    fetched.button()->dispatchEventWith(display::Event::TRIGGERED);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://games.test/missing", "https://games.test/fetched"}));
    screen->dispose();
}

TEST_F(MoreGamesScreen, AComposedTileIsDrawnWithItsIconInTheFramesWindow) {
    serve({game("fetched")});
    start();
    auto screen = VelmoraMoreGamesSprite::create(false);
    settleIcons();
    ASSERT_EQ(screen->tiles()[0]->state(), State::Finished);
    display::SoftwareSurface surface(768, 1364);
    ASSERT_TRUE(surface.valid());
    display::Renderer renderer(surface.renderer());
    auto stage = std::make_shared<display::Stage>(768.f, 1364.f);
    // Window, stage and surface have the same size, so a tile's coordinates can be used directly
    // as pixel positions.
    stage->setWindowSize(768, 1364);
    stage->addChild(screen);
    ASSERT_TRUE(stage->render(renderer));
    const auto& tile = *screen->tiles()[0];
    // Pixels hold red in the top byte, then green, blue and alpha. Opaque red reads 0xff0000ff,
    // which gives 255 for red and 0 for green; white would pass the first check but fail the
    // second, with a green of 255.
    const std::uint32_t inIcon =
        surface.pixel(static_cast<int>(tile.x() + 70), static_cast<int>(tile.y() + 70));
    EXPECT_GT(inIcon >> 24, 200u) << std::hex << inIcon;
    EXPECT_LT((inIcon >> 16) & 255, 60u) << std::hex << inIcon;
    // Close to the corner the board does not reach, so the backdrop shows. The shift drops the
    // alpha byte, as the constant holds only the colour.
    const std::uint32_t backdrop = surface.pixel(2, 2);
    EXPECT_EQ(backdrop >> 8, VelmoraMoreGamesSprite::kBackdropColor);
    screen->dispose();
}

TEST_F(MoreGamesScreen, NewGamesCarryTheNewMarkUntilTheScreenIsClosed) {
    serve({game("a")});
    start();
    // The first load has made "a" a known game, so only "b" counts as new after the second one.
    serve({game("a"), game("b")});
    clock->advance(1001);
    list().update();
    ASSERT_TRUE(pumpUntil([] { return list().initialized(); }));
    auto screen = VelmoraMoreGamesSprite::create(false);
    settleIcons();
    ASSERT_EQ(ids(*screen), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(hasNewMark(*screen->tiles()[0]));
    EXPECT_FALSE(hasNewMark(*screen->tiles()[1]));
    int closes = 0;
    auto token = screen->addEventListener(VelmoraMoreGamesSprite::CLOSE, [&](display::Event&) { ++closes; });
    // Pressing the button does two things, both before dispose(): it sends CLOSE to the listeners
    // and clears the count of new games.
    screen->closeButton()->dispatchEventWith(display::Event::TRIGGERED);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(list().isNewGamesNotification(), 0u);
    screen->dispose();
    // A second screen is needed because the mark is a child of the tile's built picture. Its tiles
    // are made from the list as the closing left it.
    auto again = VelmoraMoreGamesSprite::create(false);
    settleIcons();
    EXPECT_FALSE(hasNewMark(*again->tiles()[0]));
    again->dispose();
}

TEST_F(MoreGamesScreen, AScreenMadeDuringALoadFillsOnceWhenItEnds) {
    serve({game("a"), game("b")});
    start(false);
    // start(false) does not wait for the list, so the first load may or may not have ended by now.
    // If it has, another one is started, and the screen below is created during a load in both
    // cases.
    if (list().initialized()) {
        clock->advance(1001);
        list().update();
    }
    auto screen = VelmoraMoreGamesSprite::create(true);
    EXPECT_TRUE(screen->tiles().empty());
    ASSERT_TRUE(pumpUntil([] { return list().initialized(); }));
    EXPECT_EQ(screen->tiles().size(), 2u);
    // The same two games are loaded once more. Tiles added by a second filling would bring the
    // count to four.
    clock->advance(1001);
    list().update();
    ASSERT_TRUE(pumpUntil([] { return list().initialized(); }));
    EXPECT_EQ(screen->tiles().size(), 2u) << "a filled screen stays as it is";
    screen->dispose();
}

TEST_F(MoreGamesScreen, TilesReleasedWhileTheirIconIsOnTheWayBuildNothing) {
    serve({game("a"), game("b")});
    start();
    auto screen = VelmoraMoreGamesSprite::create(false);
    // The vector is copied so that the tiles can still be examined after the screen has been
    // disposed of.
    auto tiles = screen->tiles();
    // One icon arrives and waits its two frames; the other is still on the way.
    ASSERT_TRUE(pumpUntil([&] { return tiles[0]->spinner() == nullptr || logged("handlerImageComplete"); }));
    screen->dispose();
    // Gives the late icon and the waiting frames their chance to act on the released tiles;
    // without this the checks below would come too early to prove anything.
    settleIcons();
    for (const auto& t : tiles) {
        EXPECT_EQ(t->state(), State::Released);
        EXPECT_FALSE(t->picture());
    }
    EXPECT_TRUE(logged("delete item"));
}

TEST_F(MoreGamesScreen, TheBadgeCountsUnseenGamesAndANewerVersionAndHidesAtZero) {
    serve({game("a"), game("com.tolvani.trufflebash", "/icons/red.png", "1.0.4")});
    start();
    // A plain quad is enough as the button, because the badge needs just its place and size.
    auto button = std::make_shared<display::Quad>(80.f, 40.f);
    button->setPosition(100, 200);
    auto badge = VelmoraMoreGamesNatificatorImage::create(button);
    EXPECT_EQ(badge->number(), 0u);
    EXPECT_FALSE(badge->visible());
    EXPECT_FALSE(badge->touchable());
    EXPECT_TRUE(logged("N  0"));

    // "a" is known from the first load, so the badge counts n1, n2 and n3 plus one for version
    // 1.0.5, which makes 4. It redraws by itself when the load ends, without a call to
    // updateNotification().
    serve({game("a"), game("n1"), game("n2"), game("n3"),
           game("com.tolvani.trufflebash", "/icons/red.png", "1.0.5")});
    clock->advance(1001);
    list().update();
    ASSERT_TRUE(pumpUntil([] { return list().initialized(); }));
    EXPECT_EQ(badge->number(), 4u);
    EXPECT_TRUE(badge->visible());
    EXPECT_EQ(badge->text()->text(), "4");
    // The badge sits at the button's upper right corner: 100 + 80 = 180 across, and 200 down as
    // the button itself.
    EXPECT_FLOAT_EQ(badge->x(), 180);
    EXPECT_FLOAT_EQ(badge->y(), 200);

    list().clearNewGamesNotifications();
    EXPECT_EQ(badge->number(), 4u) << "the badge waits for its next redraw";
    badge->updateNotification();
    // Clearing takes away the three new games but not the newer version, so one is left and the
    // badge stays above zero.
    EXPECT_EQ(badge->number(), 1u);
    badge->dispose();
}

}  // namespace
