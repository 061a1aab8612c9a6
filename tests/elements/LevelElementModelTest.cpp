/*
 * Checks the record that describes one level element: its defaults, how it is copied from a
 * template, and which values its setters refuse. A filled template is the usual starting point;
 * copies are made from it, one side is changed and the others are checked for staying as they
 * were. Reaction lists get the closest look, because a record holds both its groups and the list
 * currently taken from one of them, readable as names or as numbers.
 */
#include <cmath>
#include <limits>

#include "elements/ElementsFixture.h"
#include "model/LevelElementModel.h"

namespace elements_test {
namespace {

using platform::physics::BodyType;
using platform::physics::Filter;
using platform::physics::Material;

// NaN stands for "not given" in a size or rotation, so tests check it with isnan; an equality
// check would always fail.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Adds nothing to the base, whose captured log is needed for the warnings about refused values.
class LevelElementModelTest : public ElementsFixture {};

// A template with every property away from its default.
std::shared_ptr<LevelElementModel> fullTemplate() {
    // Because no value here equals its default, a property that copy() forgets shows up as a
    // failed check. Give any new property a value here and a check in the copy test.
    auto t = std::make_shared<LevelElementModel>();
    t->setPhType(BodyType::Kinematic);
    t->setId("LevelElementSafeOne");
    t->setForm("triangle");
    t->setMaterial(Material::ice());
    Filter f;
    f.collisionGroup = 4;
    t->setCollisFilter(f);
    t->setPosition({12, 34});
    t->setRotationCreated(0.5);
    t->setScaleYcreated(2);
    t->setScaleXcreated(-1);
    t->setAlignNeed(true);
    t->setCorrectPos(true);
    t->setArrCollisionReactions({"impulse"});
    t->setForceType("wind");
    t->setArrSensorReactions({"forceExlosion", "activate"});
    t->setArrFilterCollisionGroups({{1, {"impulse"}}, {2, {}}});
    t->setArrFilterSensorGroups({{2, {"forceExlosion", "activate"}}});
    t->setJointSide("left");
    // The size is set so that the copy test can see it being left behind.
    t->setHeightCreated(50);
    t->setWidthCreated(60);
    t->setAcross(1);
    t->setConnectToChain(1);
    t->setExpDist(150);
    return t;
}

TEST_F(LevelElementModelTest, ANewRecordHoldsTheDefaults) {
    LevelElementModel m;
    EXPECT_EQ(m.phType(), BodyType::Static);
    EXPECT_EQ(m.id(), "");
    EXPECT_EQ(m.form(), "");
    EXPECT_EQ(m.material(), Material{});
    EXPECT_EQ(m.collisFilter(), Filter{});
    EXPECT_EQ(m.position().x, 0);
    EXPECT_EQ(m.position().y, 0);
    EXPECT_TRUE(std::isnan(m.rotationCreated()));
    EXPECT_EQ(m.scaleXcreated(), 1);
    EXPECT_EQ(m.scaleYcreated(), 1);
    EXPECT_FALSE(m.alignNeed());
    EXPECT_FALSE(m.correctPos());
    EXPECT_TRUE(m.arrCollisionReactions().empty());
    EXPECT_TRUE(m.arrSensorReactions().empty());
    EXPECT_TRUE(m.arrFilterCollisionGroups().empty());
    EXPECT_TRUE(m.arrFilterSensorGroups().empty());
    EXPECT_EQ(m.forceType(), "");
    EXPECT_EQ(m.jointSide(), "");
    EXPECT_TRUE(std::isnan(m.widthCreated()));
    EXPECT_TRUE(std::isnan(m.heightCreated()));
    EXPECT_EQ(m.across(), 0);
    EXPECT_EQ(m.connectToChain(), 0);
    EXPECT_EQ(m.expDist(), 0);
}

TEST_F(LevelElementModelTest, ACopyTakesEveryPropertyButTheCreatedSize) {
    auto t = fullTemplate();
    LevelElementModel c;
    // The target is a plain new record, so each value found afterwards must have come from the
    // template.
    c.copy(t.get());
    EXPECT_EQ(c.phType(), BodyType::Kinematic);
    EXPECT_EQ(c.id(), "LevelElementSafeOne");
    EXPECT_EQ(c.form(), "triangle");
    EXPECT_EQ(c.material(), Material::ice());
    EXPECT_EQ(c.collisFilter().collisionGroup, 4u);
    EXPECT_EQ(c.position().x, 12);
    EXPECT_EQ(c.position().y, 34);
    EXPECT_EQ(c.rotationCreated(), 0.5);
    EXPECT_EQ(c.scaleYcreated(), 2);
    EXPECT_EQ(c.scaleXcreated(), -1);
    EXPECT_TRUE(c.alignNeed());
    EXPECT_TRUE(c.correctPos());
    EXPECT_EQ(c.arrCollisionReactions(), std::vector<std::string>{"impulse"});
    EXPECT_EQ(c.forceType(), "wind");
    EXPECT_EQ(c.arrSensorReactions(), (std::vector<std::string>{"forceExlosion", "activate"}));
    EXPECT_EQ(c.arrFilterCollisionGroups(), t->arrFilterCollisionGroups());
    EXPECT_EQ(c.arrFilterSensorGroups(), t->arrFilterSensorGroups());
    EXPECT_EQ(c.jointSide(), "left");
    EXPECT_EQ(c.across(), 1);
    EXPECT_EQ(c.connectToChain(), 1);
    EXPECT_EQ(c.expDist(), 150);
    // The size is the element's own: a copy starts without one.
    EXPECT_TRUE(std::isnan(c.widthCreated()));
    EXPECT_TRUE(std::isnan(c.heightCreated()));
}

TEST_F(LevelElementModelTest, WritingACopyLeavesTheTemplateAndOtherCopiesAlone) {
    auto t = fullTemplate();
    LevelElementModel a, b;
    a.copy(t.get());
    b.copy(t.get());

    a.setPosition({500, 600});
    a.setArrSensorReactions({"teleport"});
    a.setArrCollisionReactions({});
    // A separate vector, so the added group reaches the record only through the setter below. The
    // template and the other copy must still count two groups.
    auto groups = a.arrFilterCollisionGroups();
    groups.push_back({7, {"remove"}});
    a.setArrFilterCollisionGroups(groups);

    // Both are read through the interface. The casts are needed because the list must have one
    // element type, and the two pointers differ in constness.
    for (const ILevelElementModel* other :
         {static_cast<const ILevelElementModel*>(t.get()), static_cast<const ILevelElementModel*>(&b)}) {
        EXPECT_EQ(other->position().x, 12);
        EXPECT_EQ(other->position().y, 34);
        EXPECT_EQ(other->arrSensorReactions(), (std::vector<std::string>{"forceExlosion", "activate"}));
        EXPECT_EQ(other->arrCollisionReactions(), std::vector<std::string>{"impulse"});
        EXPECT_EQ(other->arrFilterCollisionGroups().size(), 2u);
    }
}

// A match takes a group's reaction list by its place: the record reads that group's list (names and
// numbers alike) until another is taken or a list is set, and keeps it when its groups are replaced; a
// copy or the template never sees what the other takes.
TEST_F(LevelElementModelTest, AReactionListTakenFromAGroupIsTheRecordsOwn) {
    using Names = std::vector<std::string>;
    // Turns names into their numbers, so that the number list can be compared with the same
    // readable names as the name list.
    auto idsOf = [](const Names& names) {
        ReactionGroups::Ids ids;
        for (const auto& n : names) ids.push_back(reaction::idOf(n));
        return ids;
    };
    auto t = fullTemplate();
    LevelElementModel m;
    m.copy(t.get());
    // A live reference into the record, used to the end of the test. It has to stay valid when the
    // groups are replaced below, so the setter must change this object in place.
    auto& groups = m.collisionReactionGroups();
    // The argument is a place in the list, not a group id. Place 1 holds group 2, whose list is
    // empty, and place 0 holds group 1 with "impulse".
    EXPECT_EQ(groups.takeReactionsOf(1), idsOf({}));
    EXPECT_EQ(m.arrCollisionReactions(), Names{});
    EXPECT_EQ(t->arrCollisionReactions(), Names{"impulse"});
    EXPECT_EQ(groups.takeReactionsOf(0), idsOf({"impulse"}));
    EXPECT_EQ(m.arrCollisionReactions(), Names{"impulse"});
    // With two groups the last place is 1, so 2 is out of range and the list taken before stays in
    // use.
    EXPECT_EQ(groups.takeReactionsOf(2), idsOf({"impulse"})) << "no such group: the list stays";

    // From here the record holds new groups but still reads the list of an old one. That list must
    // therefore outlive the group it came from.
    m.setArrFilterCollisionGroups({{3, {"remove", "odd"}}});
    EXPECT_EQ(m.arrCollisionReactions(), Names{"impulse"}) << "the old group's list stays";
    EXPECT_EQ(groups.reactionIds(), idsOf({"impulse"}));
    LevelElementModel c;
    // Copied in that mixed state, so the copy gets both parts: "impulse" as its current list and
    // the new group to take from. It goes on reading "impulse" after the original takes "remove"
    // and "odd", until it takes them itself.
    c.copy(&m);
    EXPECT_EQ(groups.takeReactionsOf(0), idsOf({"remove", "odd"}));
    EXPECT_EQ(m.arrCollisionReactions(), (Names{"remove", "odd"}));
    EXPECT_EQ(c.arrCollisionReactions(), Names{"impulse"});
    c.collisionReactionGroups().takeReactionsOf(0);
    EXPECT_EQ(c.arrCollisionReactions(), (Names{"remove", "odd"}));

    // A list set directly replaces the one taken from a group, and the numbers have to follow the
    // names.
    m.setArrCollisionReactions({"teleport"});
    EXPECT_EQ(m.arrCollisionReactions(), Names{"teleport"});
    EXPECT_EQ(groups.reactionIds(), idsOf({"teleport"}));
    // The sensor kind is kept apart.
    m.sensorReactionGroups().takeReactionsOf(0);
    // Taking a sensor list leaves the collision list at "teleport": each kind keeps its own groups
    // and its own current list.
    EXPECT_EQ(m.arrSensorReactions(), (Names{"forceExlosion", "activate"}));
    EXPECT_EQ(m.arrCollisionReactions(), Names{"teleport"});
}

// Reaction names as numbers: the names the physics world acts on have their own, every other name one
// of its own that it keeps.
TEST_F(LevelElementModelTest, EachReactionNameHasOneNumber) {
    const std::vector<std::pair<std::string, reaction::Id>> fixed = {
        {"impulse", reaction::IMPULSE},
        {"remove", reaction::REMOVE},
        {"include", reaction::INCLUDE},
        {"activate", reaction::ACTIVATE},
        {"simple", reaction::SIMPLE},
        {"forceWind", reaction::FORCE_WIND},
        {"forceExlosion", reaction::FORCE_EXPLOSION},
        {"teleport", reaction::TELEPORT},
    };
    for (const auto& [name, id] : fixed) EXPECT_EQ(reaction::idOf(name), id) << name;
    // A name without a fixed number gets one when first asked for, and asking again must return
    // the same one, since lists are compared by number.
    const auto odd = reaction::idOf("explosionSelf");
    EXPECT_EQ(reaction::idOf("explosionSelf"), odd);
    // Names are compared letter by letter, including case, so a small difference gives another
    // number.
    EXPECT_NE(reaction::idOf("explosionself"), odd);
    // The fixed number belongs to the spelling "forceExlosion" used in the definitions. This other
    // spelling counts as an unrelated name with a number of its own.
    EXPECT_NE(reaction::idOf("forceExplosion"), reaction::FORCE_EXPLOSION);
    EXPECT_NE(reaction::idOf(""), odd);
    for (const auto& [name, id] : fixed) EXPECT_NE(odd, id);
}

TEST_F(LevelElementModelTest, ANullTemplateChangesNothing) {
    auto m = fullTemplate();
    // A null source leaves the record as it was; it is neither reset to defaults nor partly
    // overwritten.
    m->copy(nullptr);
    EXPECT_EQ(m->id(), "LevelElementSafeOne");
    EXPECT_EQ(m->widthCreated(), 60);
    EXPECT_EQ(m->position().x, 12);
}

TEST_F(LevelElementModelTest, NoNonFiniteValueReachesASizeARotationAScaleOrThePosition) {
    for (double bad : {kNaN, kInf, -kInf}) {
        LevelElementModel m;
        m.setId("LevelElementBall");
        m.setPosition({5, 6});
        m.setRotationCreated(1);
        m.setWidthCreated(64);
        m.setHeightCreated(32);

        // A refused scale keeps the value it had, here the default 1, rather than turning into
        // "not given" as a size does.
        m.setScaleXcreated(bad);
        m.setScaleYcreated(bad);
        // Each coordinate is bad in turn, and the whole write is refused both times. The good 1 is
        // not taken either, so the position stays at 5, 6 and never mixes old and new.
        m.setPosition({static_cast<float>(bad), 1});
        m.setPosition({1, static_cast<float>(bad)});
        EXPECT_EQ(m.scaleXcreated(), 1) << bad;
        EXPECT_EQ(m.scaleYcreated(), 1) << bad;
        EXPECT_EQ(m.position().x, 5) << bad;
        EXPECT_EQ(m.position().y, 6) << bad;

        // A rotation or size that is not a number is a rotation or size not given.
        m.setRotationCreated(bad);
        m.setWidthCreated(bad);
        m.setHeightCreated(bad);
        // The earlier rotation of 1 is gone: unlike scale and position, a bad value here replaces
        // the old one. Infinity also becomes NaN, so readers need only one check for a value not
        // given.
        EXPECT_TRUE(std::isnan(m.rotationCreated())) << bad;
        EXPECT_TRUE(std::isnan(m.widthCreated())) << bad;
        EXPECT_TRUE(std::isnan(m.heightCreated())) << bad;
    }
    // The id was set before the bad writes so that the warning can name the element it is about.
    EXPECT_TRUE(loggedStart("Warning. LevelElementModel 'LevelElementBall': the scale x is not a number"));
    EXPECT_TRUE(loggedStart("Warning. LevelElementModel 'LevelElementBall': the position is not a number"));
}

}  // namespace
}  // namespace elements_test
