// Spawners: the instance-name grammar, the timing, the launch and the rules that keep them from spawning.
#include "devices/DevicesFixture.h"
#include "view/levelElements/settings/AdapterLevelElementRandomCreation.h"
#include "view/levelElements/settings/InstanceNames.h"

namespace devices_test {
namespace {

using Settings = AdapterLevelElementRandomCreation::Settings;
using Strings = std::vector<std::string>;

// Checks how an instance name describes a spawner and what that spawner then does in a running
// level. Two plain tests cover the reading: wholeNumber turns text into an int, and
// Settings::parse takes a whole name apart. The fixture's tests build spawners from such names,
// tick the level and look at the balls that appear. Their tick counts rest on the spawn times seen
// here, interval * 60 + 2: an interval of 0.2 spawns on tick 14 and one of 2 on tick 122.
TEST(InstanceNames, WholeNumbersReadAsTheLayoutsReadThem) {
    struct Case {
        const char* text;
        int value;
    };
    // Text that is not a number as a whole gives 0, though spaces around it are ignored. Fractions
    // are cut towards zero. Large values wrap to 32 bits: 4294967297 is 2^32 + 1 and gives 1,
    // while 2147483648 is 2^31 and gives the lowest int.
    for (const auto& c : std::vector<Case>{{"3500", 3500},
                                           {"", 0},
                                           {" 7 ", 7},
                                           {"-2", -2},
                                           {"12abc", 0},
                                           {"2.9", 2},
                                           {"-2.9", -2},
                                           {"0x10", 16},
                                           {"4294967297", 1},
                                           {"2147483648", -2147483648},
                                           {"Infinity", 0},
                                           {"1e3", 1000},
                                           {"nan", 0}})
        EXPECT_EQ(InstanceNames::wholeNumber(c.text), c.value) << c.text;
}

// Underscores separate the pieces of a name. A class piece loses its "Asset" prefix, and in the
// interval the letter f stands for the decimal point, so "inteval0f75" is 0.75. The keyword is
// matched as spelled here, "inteval".
TEST(SpawnerNames, EveryShippedNameReadsItsClassesIntervalForceAndCount) {
    // Marks a name without a force piece, which must stay distinct from an explicit "force0".
    const double none = std::nan("");
    struct Case {
        const char* name;
        Strings classes, included;
        double interval, force;
        // Without a count piece this is -1, which sets no limit on the spawns.
        int count;
    };
    const std::vector<Case> cases = {
        {"random_AssetLevelElementBall_inteval3f0_force3500", {"LevelElementBall"}, {}, 3, 3500, -1},
        {"random_AssetLevelElementBalloon_inteval0f5_force0", {"LevelElementBalloon"}, {}, 0.5, 0, -1},
        {"random_AssetLevelElementBalloon_inteval2f0_force0", {"LevelElementBalloon"}, {}, 2, 0, -1},
        {"random_AssetLevelElementBarrel_AssetLevelElementMine_inteval0f75_force40000",
         {"LevelElementBarrel", "LevelElementMine"},
         {},
         0.75,
         40000,
         -1},
        {"random_AssetLevelElementBomb_AssetLevelElementBarrel_inteval2f0_force0",
         {"LevelElementBomb", "LevelElementBarrel"},
         {},
         2,
         0,
         -1},
        {"random_AssetLevelElementBomb_inteval0f2_force6000_count1", {"LevelElementBomb"}, {}, 0.2, 6000, 1},
        {"random_AssetLevelElementBomb_inteval3f0_force13000", {"LevelElementBomb"}, {}, 3, 13000, -1},
        {"random_AssetLevelElementFireRocket_inteval3f0_force0", {"LevelElementFireRocket"}, {}, 3, 0, -1},
        {"random_AssetLevelElementFireRocketincluded_inteval1f65_force50000",
         {"LevelElementFireRocket"},
         {"LevelElementFireRocket"},
         1.65,
         50000,
         -1},
        {"random_AssetLevelElementFireRocketincluded_inteval2f0_force0",
         {"LevelElementFireRocket"},
         {"LevelElementFireRocket"},
         2,
         0,
         -1},
        {"random_AssetLevelElementFireRocketincluded_inteval2f0_force50000",
         {"LevelElementFireRocket"},
         {"LevelElementFireRocket"},
         2,
         50000,
         -1},
        {"random_AssetLevelElementPlummet_inteval2f2_force20000",
         {"LevelElementPlummet"},
         {},
         2.2,
         20000,
         -1},
        {"randomElements_AssetLevelElementBomb_AssetLevelElementBarrel_AssetLevelElementMine_inteval0f5_"
         "force10000",
         {"LevelElementBomb", "LevelElementBarrel", "LevelElementMine"},
         {},
         0.5,
         10000,
         -1},
        // B loses its leading zeros; no force piece leaves the force unset; a later piece wins.
        {"random_AssetLevelElementBall_inteval0f05", {"LevelElementBall"}, {}, 0.5, none, -1},
        {"random_AssetLevelElementBall_inteval1f05", {"LevelElementBall"}, {}, 1.5, none, -1},
        {"random_AssetLevelElementBall_AssetLevelElementBall_inteval1f0_inteval4f0_count2_count3",
         {"LevelElementBall", "LevelElementBall"},
         {},
         4,
         none,
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Settings s = Settings::parse(c.name);
        // Classes keep the order of the name, and a class named twice is listed twice.
        EXPECT_EQ(s.arrLeIds, c.classes);
        // A class with the suffix "included" appears in both lists, each time without the suffix.
        EXPECT_EQ(s.arrIncluded, c.included);
        EXPECT_DOUBLE_EQ(s.interval, c.interval);
        // NaN is not equal even to itself, so an unset force needs its own check.
        if (std::isnan(c.force))
            EXPECT_TRUE(std::isnan(s.forcePower));
        else
            EXPECT_EQ(s.forcePower, c.force);
        EXPECT_EQ(s.countElems, c.count);
    }
}

class SpawnerTest : public DevicesFixture {
  public:
    std::shared_ptr<LevelElement> spawner(const std::string& name, double deg = 0, double x = 300,
                                          double y = 300) {
        return make("LevelElementRandomCreation", name, x, y, 60, 60, deg);
    }
    // Counts only balls still living, so unlike made() it drops when one is removed.
    int balls() const { return static_cast<int>(living("LevelElementBall").size()); }
    // Every ball made in the level (the world lists removed ones too).
    int made() const {
        // Entries of the world's list may be null and are skipped; a match adds 1.
        int n = 0;
        for (const auto& e : model->vecPhWorldElements()) n += e && e->className() == "LevelElementBall";
        return n;
    }
    // The ticks (counted from the spawner's build) on which a ball was made.
    std::vector<int> spawnTicks(int ticks) {
        // Compares the total before and after each tick. It uses made() because a ball that is
        // removed would change the number of living ones and look like a spawn. Two balls made in
        // one tick would give a single entry.
        std::vector<int> out;
        int had = made();
        for (int i = 1; i <= ticks; ++i) {
            tick();
            if (made() != had)
                out.push_back(i);
            had = made();
        }
        return out;
    }
};

TEST_F(SpawnerTest, AtSixtyTicksASecondSpawnsFallOnTheTicksTheIntervalGives) {
    spawner("random_AssetLevelElementBall_inteval2f0_force0");
    // Each spawn comes 122 ticks after the last, 2 more than the 120 of the interval itself. The
    // fourth would fall on tick 488, past the end.
    EXPECT_EQ(spawnTicks(370), (std::vector<int>{122, 244, 366}));
}

TEST_F(SpawnerTest, CountOneSpawnsOnceAfterTheFirstInterval) {
    spawner("random_AssetLevelElementBall_inteval0f2_force0_count1");
    // Without the count, further spawns would follow on ticks 28, 42 and so on within the 200.
    EXPECT_EQ(spawnTicks(200), (std::vector<int>{14}));
}

// A spawner turned by 0 degrees shoots to the right, by 90 downwards, by 180 to the left, by -90 upwards;
// "force0" gives no launch.
TEST_F(SpawnerTest, TheLaunchFollowsTheSpawnersRotation) {
    using physics::Vec2;
    struct Case {
        double deg;
        const char* name;
        Vec2 direction;
    };
    const std::vector<Case> cases = {
        {0, "random_AssetLevelElementBall_inteval0f2_force3500_count1", {1, 0}},
        {90, "random_AssetLevelElementBall_inteval0f2_force3500_count1", {0, 1}},
        {180, "random_AssetLevelElementBall_inteval0f2_force3500_count1", {-1, 0}},
        {-90, "random_AssetLevelElementBall_inteval0f2_force3500_count1", {0, -1}},
        {0, "random_AssetLevelElementBall_inteval0f2_force0_count1", {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.deg) + " " + c.name);
        auto s = spawner(c.name, c.deg);
        const auto before = living("LevelElementBall");
        // Exactly the tick of the spawn for an interval of 0.2. The speed is read on the tick the
        // ball is made, before gravity has changed it; a later reading would no longer match the
        // launch alone.
        tick(14);
        auto after = living("LevelElementBall");
        ASSERT_EQ(after.size(), before.size() + 1);
        // The newest element stands last in the list.
        const auto& made = after.back();
        ASSERT_FALSE(made->arrBodies().empty());
        const auto& body = made->arrBodies().front();
        const Vec2 v = body->velocity();
        if (c.direction == Vec2{}) {
            EXPECT_EQ(v, Vec2{});
        } else {
            // The force acts as a single impulse, so the speed it gives is force / mass: a ball of
            // mass 10 would start at 350.
            EXPECT_NEAR(v.x, c.direction.x * 3500 / body->mass(), 1e-3);
            EXPECT_NEAR(v.y, c.direction.y * 3500 / body->mass(), 1e-3);
        }
        // 50 units left of and above the spawner's body, in layout coordinates.
        const auto sp = s->arrBodies().front()->position();
        EXPECT_NEAR(made->elementModel()->position().x, sp.x - 50, 1e-3);
        // The further 170 turns the body's y into a layout y: a spawner body at y 500 puts the
        // ball at 500 - 50 - 170 = 280.
        EXPECT_NEAR(made->elementModel()->position().y, sp.y - 50 - 170, 1e-3);
        // Ball and spawner are both removed, so that the next case starts in an empty spot and no
        // old spawner takes part in it.
        for (const auto& e : after) e->destroy(true);
        s->destroy(true);
    }
}

TEST_F(SpawnerTest, NothingSpawnsOnOrAfterTheTickOfAWinOrALoss) {
    spawner("random_AssetLevelElementBall_inteval2f0_force0");
    // Stops one tick short of the first spawn on tick 122, so the very next tick would make a ball
    // if the state were not changed.
    tick(121);
    EXPECT_EQ(balls(), 0);
    bus().setElementState(false);  // what a win or a loss does in the views' pass of its tick
    tick(300);
    EXPECT_EQ(balls(), 0);
}

TEST_F(SpawnerTest, NamesThatCannotSpawnNeverSpawn) {
    // A count below 0 written in the name blocks spawning, although the unset count is also
    // negative: "count-2" is not read as unlimited.
    for (const char* name : {"random_AssetLevelElementBall_force3500",          // no interval
                             "random_inteval0f5_force0",                        // no class
                             "random_AssetLevelElementBall_inteval0f0",         // interval 0
                             "random_AssetLevelElementBall_Inteval2f0",         // the word in another case
                             "random_AssetLevelElementBall_inteval-1f5",        // below 0
                             "random_AssetLevelElementBall_inteval2f0_count0",  // count 0
                             "random_AssetLevelElementBall_inteval2f0_count-2"}) {  // count below 0
        SCOPED_TRACE(name);
        auto s = spawner(name);
        // Long enough to tell: a working interval of 2 would have spawned on ticks 122, 244 and
        // 366.
        const auto ticks = spawnTicks(400);
        EXPECT_TRUE(ticks.empty());
        s->destroy(true);
    }
}

// The element made last is forgotten before each request: a class that cannot be built launches nothing,
// least of all the ball made before it.
TEST_F(SpawnerTest, AFailedBuildNeverLaunchesThePreviousElement) {
    // The random value picks the class: 0 takes the first of the two, the ball, and 0.9 further
    // down takes the second, which cannot be built.
    random = 0;
    spawner("random_AssetLevelElementBall_AssetLevelElementNoSuchThing_inteval0f2_force3500");
    tick(14);
    auto made = living("LevelElementBall");
    ASSERT_EQ(made.size(), 1u);
    const auto& body = made.front()->arrBodies().front();
    random = 0.9;
    // Gravity does not act sideways, so the horizontal speed changes only if something pushes the
    // ball.
    const double vxBefore = body->velocity().x;
    // The second request falls on tick 28. A launch of the earlier ball would add 3500 / mass to
    // its speed to the right, as the spawner is not turned.
    tick(14);
    EXPECT_EQ(living("LevelElementBall").size(), 1u);
    EXPECT_NEAR(body->velocity().x, vxBefore, 1e-6) << "no second launch";
}

}  // namespace
}  // namespace devices_test
