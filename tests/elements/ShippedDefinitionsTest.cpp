#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "elements/ElementsFixture.h"
#include "model/GameElementKinds.h"
#include "model/ILevelElementModel.h"
#include "tavril/VelmoraEnvironment.h"

// The shipped element definitions, read from assets/data as the game reads them from its package.
namespace elements_test {
namespace {

using platform::physics::BodyType;
using Names = std::vector<std::string>;

const std::vector<std::string> kComposites = {
    "CompositeLevelElementBarrowTr", "CompositeLevelElementCannonLeft", "CompositeLevelElementCannonRight",
    "CompositeLevelElementSimpleBarrow", "CompositeLevelElementSwing"};

class ShippedDefinitionsTest : public ElementsFixture {
  protected:
    void SetUp() override {
        ElementsFixture::SetUp();
        VelmoraEnvironment env = VelmoraEnvironment::current();
        env.packageDir = std::filesystem::path(TB_SOURCE_DIR) / "assets";
        VelmoraEnvironment::install(env);
        store = &GameElementsRepository::getInstance();
    }

    std::shared_ptr<ILevelElementModel> get(const std::string& name) {
        auto m = store->getNewGameElementModelById(name);
        EXPECT_TRUE(m) << name;
        return m;
    }

    // Every element class that the artist drew: the level element pictures of the code-names list.
    static std::set<std::string> drawnClasses() {
        std::ifstream in(std::string(TB_SOURCE_DIR) + "/tools/assetcheck/code_names.txt");
        std::set<std::string> names;
        std::string line;
        static const std::regex picture(R"(^picture Asset(LevelElement\w+)\b)");
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, picture))
                names.insert(m[1].str());
        return names;
    }

    GameElementsRepository* store = nullptr;
};

// What a contact sets off on element `on` with element `other`: the reactions of every matching group pair
// (the same id above 0 on both sides). Collisions run nothing when the two lists share a name.
Names reactionsOn(const ILevelElementModel& on, const ILevelElementModel& other, bool sensor) {
    const auto& mine = sensor ? on.arrFilterSensorGroups() : on.arrFilterCollisionGroups();
    const auto& theirs = sensor ? other.arrFilterSensorGroups() : other.arrFilterCollisionGroups();
    Names out;
    for (const auto& a : mine) {
        for (const auto& b : theirs) {
            if (!a.canMatch() || a.g != b.g)
                continue;
            const bool shared = std::any_of(a.r.begin(), a.r.end(), [&](const std::string& n) {
                return std::find(b.r.begin(), b.r.end(), n) != b.r.end();
            });
            if (!sensor && shared)
                continue;
            out.insert(out.end(), a.r.begin(), a.r.end());
        }
    }
    return out;
}

bool holds(const Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(ShippedDefinitionsTest, EveryDrawnClassHasADefinitionAndEveryDefinitionADrawnClassOrATemplate) {
    const auto drawn = drawnClasses();
    ASSERT_GT(drawn.size(), 200u);
    std::set<std::string> defined;
    for (const auto& n : store->definitionNames()) defined.insert(n);
    for (const auto& c : kComposites) EXPECT_EQ(defined.erase(c), 1u) << c;
    EXPECT_EQ(defined, drawn);
    // The table of kinds and the file agree: one record per kind.
    EXPECT_EQ(store->definitionNames().size(), game_element_kinds::kNames.size());
    // Nothing was dropped, skipped or defaulted while reading.
    for (const auto& m : messages()) ADD_FAILURE() << m;
}

TEST_F(ShippedDefinitionsTest, TheRecordsThatAreFixedAreAsFixed) {
    auto ball = get("LevelElementBall");
    EXPECT_EQ(ball->phType(), BodyType::Dynamic);
    EXPECT_EQ(ball->form(), "circle");
    EXPECT_EQ(ball->material(), platform::physics::Material::rubber());
    EXPECT_FALSE(ball->alignNeed());
    EXPECT_TRUE(ball->correctPos());
    EXPECT_EQ(ball->arrFilterCollisionGroups(),
              (std::vector<ElementGroup>{{1, {"impulse"}}, {2, {}}, {4, {}}}));
    EXPECT_EQ(ball->arrFilterSensorGroups(),
              (std::vector<ElementGroup>{{1, {"forceWind"}}, {2, {"forceExlosion"}}, {3, {}}}));

    auto beam = get("LevelElementBeam1");
    EXPECT_EQ(beam->phType(), BodyType::Static);
    EXPECT_EQ(beam->form(), "rect");
    EXPECT_EQ(beam->material(), platform::physics::Material::steel());
    EXPECT_FALSE(beam->alignNeed());
    EXPECT_FALSE(beam->correctPos());
    EXPECT_EQ(beam->arrFilterCollisionGroups(), (std::vector<ElementGroup>{{-1, {}}}));
    EXPECT_EQ(beam->arrFilterSensorGroups(), (std::vector<ElementGroup>{{-1, {}}}));

    auto board = get("LevelElementBoard");
    EXPECT_EQ(board->phType(), BodyType::Dynamic);
    EXPECT_EQ(board->arrFilterCollisionGroups(), (std::vector<ElementGroup>{{2, {}}, {4, {}}}));
    EXPECT_EQ(board->arrFilterSensorGroups(), (std::vector<ElementGroup>{{1, {"forceWind"}}}));
    EXPECT_EQ(board->connectToChain(), 1);
}

// Each picture stays on its body: the layout position is the picture's top-left corner, a static picture
// never follows its body, and a centred body is drawn at the picture's pivot.
TEST_F(ShippedDefinitionsTest, BodyTypeFormAndPlacementKeepEveryPictureOnItsBody) {
    for (const auto& name : store->definitionNames()) {
        auto m = get(name);
        const bool cp = m->correctPos(), al = m->alignNeed();
        const auto& form = m->form();
        if (name.rfind("Composite", 0) == 0) {
            EXPECT_EQ(form, "composite") << name;
            continue;
        }
        ASSERT_TRUE(form == "rect" || form == "circle" || form == "triangle") << name << ": '" << form << "'";
        if (form == "circle") {
            EXPECT_TRUE(cp) << name << ": a circle is centred on its picture";
        } else if (form == "triangle" || m->phType() == BodyType::Static) {
            EXPECT_TRUE(!cp && !al) << name << ": the body's corner must be the picture's corner";
        } else if (name == "LevelElementRocketHorizontal") {
            EXPECT_TRUE(!cp && !al) << name;
        } else if (name.rfind("LevelElementResize", 0) == 0) {
            // Placed and reshaped by their behaviour, which keeps the box's corner on the body's origin.
            EXPECT_TRUE(cp && !al) << name;
        } else {
            EXPECT_TRUE(cp && al) << name << ": a moving box is centred on the picture's pivot";
        }
    }
}

TEST_F(ShippedDefinitionsTest, BlockFormsFollowTheirShapeWord) {
    static const std::regex block(R"(^LevelElement(Stone|Steel|Ice|Green|Fragile|Tree)\w*$)");
    int blocks = 0;
    for (const auto& name : store->definitionNames()) {
        if (!std::regex_match(name, block))
            continue;
        ++blocks;
        const bool circle = name.find("Circle") != std::string::npos;
        const bool triangle =
            name.find("Triangle") != std::string::npos || name.find("Trangle") != std::string::npos;
        EXPECT_EQ(get(name)->form(), circle ? "circle" : triangle ? "triangle" : "rect") << name;
    }
    EXPECT_GT(blocks, 150);
}

TEST_F(ShippedDefinitionsTest, OptionsThatBehavioursRelyOn) {
    for (const auto& [name, side] :
         std::vector<std::pair<std::string, std::string>>{{"LevelElementBeamLeftJoint", "left"},
                                                          {"LevelElementBeamRightJoint", "right"},
                                                          {"LevelElementBeamCenterJoint", "center"},
                                                          {"LevelElementSmallFixedBoardLeft", "left"},
                                                          {"LevelElementSmallFixedBoardRight", "right"},
                                                          {"LevelElementSmallFixedBoardCenter", "center"}})
        EXPECT_EQ(get(name)->jointSide(), side) << name;
    // The rope holds what the layouts hang from it.
    for (const char* held :
         {"LevelElementConnectorChain", "LevelElementBomb", "LevelElementBalloon", "LevelElementPlummet",
          "LevelElementBarrel", "LevelElementBoard", "LevelElementBarrowBoard", "LevelElementCircleWood"})
        EXPECT_NE(get(held)->connectToChain(), 0) << held;
    EXPECT_EQ(get("LevelElementConnectorChain")->phType(), BodyType::Static);
    EXPECT_EQ(get("LevelElementAirPipe")->forceType(), "wind");
    for (const char* through : {"LevelElementTeleport", "LevelElementBonus", "LevelElementRope"})
        EXPECT_EQ(get(through)->across(), 1) << through;
    // The explosives keep a single body until their blast sensor: no wind sensor.
    for (const char* bomb :
         {"LevelElementBomb", "LevelElementRedBomb", "LevelElementBarrel", "LevelElementMine",
          "LevelElementSimpleExplosive", "LevelElementSimpleSmallExplosive",
          "LevelElementRectSimpleSmallExplosive", "LevelElementShellCannon", "LevelElementFireRocket"})
        EXPECT_EQ(get(bomb)->forceType(), "") << bomb;
    // The cannon's recoil and the shell's flight need moving bodies.
    for (const char* part : {"LevelElementTrunkCannonLeft", "LevelElementTrunkCannonRight",
                             "LevelElementWheelCannonBig", "LevelElementShellCannon"})
        EXPECT_EQ(get(part)->phType(), BodyType::Dynamic) << part;
    // The rockets run on their rail and kick up as moving bodies (their behaviour locks and unweights them).
    EXPECT_EQ(get("LevelElementRocketHorizontal")->phType(), BodyType::Dynamic);
    EXPECT_EQ(get("LevelElementRocketVertical")->phType(), BodyType::Dynamic);
    // Only blast sensors are in the blast group: another sensor (a pass-through element or a wind sensor)
    // would activate a safe with no distance recorded.
    for (const auto& name : store->definitionNames()) {
        auto m = get(name);
        if (m->across() == 0 && m->forceType() != "wind")
            continue;
        for (const auto& g : m->arrFilterSensorGroups()) EXPECT_NE(g.g, 2) << name;
    }
}

// A group id of 0 or -1 never matches: the file uses -1 for "in no group" and never 0.
TEST_F(ShippedDefinitionsTest, GroupIdsAreAboveZeroOrMinusOne) {
    for (const auto& name : store->definitionNames()) {
        auto m = get(name);
        for (const auto* list : {&m->arrFilterCollisionGroups(), &m->arrFilterSensorGroups()})
            for (const auto& g : *list) EXPECT_TRUE(g.g > 0 || g.g == -1) << name << " group " << g.g;
    }
}

// What the group rules make of the contacts the game is built on.
TEST_F(ShippedDefinitionsTest, ContactsSetOffTheirReactions) {
    struct Case {
        const char* on;  // the element the reactions act on
        const char* other;
        bool sensor;
        Names expected;
    };
    const Case cases[] = {
        // a blast (the exploding element's sensor groups) pushes, opens, breaks and sets off; an explosive
        // that the wind pushes also meets the wind group with its blast, which blows nothing while the
        // explosive's force is off
        {"LevelElementSafeOne", "LevelElementBomb", true, {"forceWind", "forceExlosion", "activate"}},
        {"LevelElementSafeTwo", "LevelElementMine", true, {"forceWind", "forceExlosion", "activate"}},
        {"LevelElementSafeThree",
         "LevelElementShellCannon",
         true,
         {"forceWind", "forceExlosion", "activate"}},
        {"LevelElementSafeOne", "LevelElementFireRocket", true, {"forceExlosion", "activate"}},
        {"LevelElementBall", "LevelElementBarrel", true, {"forceWind", "forceExlosion"}},
        {"LevelElementBomb", "LevelElementBomb", true, {"forceWind", "forceExlosion"}},
        {"LevelElementMine", "LevelElementBomb", true, {"forceWind", "forceExlosion"}},
        {"LevelElementFragile96x96", "LevelElementBomb", true, {"forceWind", "forceExlosion", "remove"}},
        {"LevelElementTree160x160", "LevelElementBomb", true, {"forceWind", "forceExlosion", "remove"}},
        {"LevelElementBalloon", "LevelElementBomb", true, {"forceWind", "forceExlosion", "activate"}},
        // the wind of a pipe
        {"LevelElementBall", "LevelElementAirPipe", true, {"forceWind"}},
        {"LevelElementBoard", "LevelElementAirPipe", true, {"forceWind"}},
        // stars and teleports
        {"LevelElementBonus", "LevelElementBall", true, {"remove"}},
        {"LevelElementBonus", "LevelElementBomb", true, {"remove"}},
        {"LevelElementTeleport", "LevelElementBall", true, {"teleport"}},
        {"LevelElementTeleport", "LevelElementBarrel", true, {"teleport"}},
        // contacts
        {"LevelElementBall", "LevelElementSpring", false, {"impulse"}},
        {"LevelElementSafeOne", "LevelElementSpring", false, {"impulse"}},
        {"LevelElementSpring", "LevelElementBall", false, {}},
        {"LevelElementBall", "LevelElementBall", false, {}},
        {"LevelElementAirPipe", "LevelElementBall", false, {"include"}},
        {"LevelElementRocketHorizontal", "LevelElementStone192x64", false, {"simple"}},
        {"LevelElementFragile96x96", "LevelElementPlummet", false, {"remove"}},
        {"LevelElementMine", "LevelElementShellCannon", false, {"activate"}},
        {"LevelElementShellCannon", "LevelElementStone64x64", false, {"activate"}},
        {"LevelElementFireRocket", "LevelElementIce96x64", false, {"activate"}},
        {"LevelElementTree160x160", "LevelElementShellCannon", false, {"remove"}},
        {"LevelElementStaticWoodBox", "LevelElementFireRocket", false, {"remove"}},
        // what does not react
        {"LevelElementStone192x64", "LevelElementBomb", true, {}},
        {"LevelElementFragile96x96", "LevelElementBall", false, {}},
        {"LevelElementMine", "LevelElementBall", false, {}},
        {"LevelElementBeam1", "LevelElementBall", false, {}},
        {"LevelElementBall", "LevelElementBeam1", true, {}},
    };
    for (const auto& c : cases) {
        auto on = get(c.on);
        auto other = get(c.other);
        ASSERT_TRUE(on && other);
        EXPECT_EQ(reactionsOn(*on, *other, c.sensor), c.expected) << c.on << " with " << c.other;
    }
}

// The safe test counts only a distance that a blast recorded: no route but a blast may activate a safe.
TEST_F(ShippedDefinitionsTest, OnlyABlastActivatesASafe) {
    for (const char* safe : {"LevelElementSafeOne", "LevelElementSafeTwo", "LevelElementSafeThree"}) {
        auto s = get(safe);
        EXPECT_EQ(s->phType(), BodyType::Dynamic) << safe;
        EXPECT_TRUE(std::isfinite(s->expDist()) && s->expDist() > 0) << safe;
        for (const auto& name : store->definitionNames()) {
            auto other = get(name);
            const Names hit = reactionsOn(*s, *other, false);
            EXPECT_FALSE(holds(hit, "remove") || holds(hit, "activate")) << safe << " with " << name;
            // "impulse" on the other side activates the safe's own adapter.
            EXPECT_FALSE(holds(reactionsOn(*other, *s, false), "impulse")) << safe << " with " << name;
            const Names sensed = reactionsOn(*s, *other, true);
            for (const char* opener : {"remove", "activate"}) {
                auto at = std::find(sensed.begin(), sensed.end(), opener);
                if (at != sensed.end()) {
                    EXPECT_TRUE(std::find(sensed.begin(), at, "forceExlosion") != at)
                        << safe << " with " << name << ": the distance must be recorded first";
                }
            }
        }
    }
}

}  // namespace
}  // namespace elements_test
