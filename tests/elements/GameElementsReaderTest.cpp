/*
 * Feeds small XML records to the definitions reader and checks the template that comes out for
 * each element class. Most tests go through GameElementsRepository::read on a document in memory
 * and look templates up by class name, which the record's id is turned into. The later ones write
 * a real package file and go through the store, which reads it on first use and then hands out
 * separate copies. The store and the captured log are shared state: the fixture resets the store
 * around each test, and loops that check for a warning clear the log before each case.
 */
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

#include "elements/ElementsFixture.h"
#include "model/GameElementKinds.h"
#include "model/GameIDs.h"
#include "model/LevelElementModel.h"

namespace elements_test {
namespace {

using platform::physics::BodyType;
using platform::physics::Material;
using Names = std::vector<std::string>;

class GameElementsReaderTest : public ElementsFixture {
  protected:
    // Wraps the records in the root the reader looks for. The parse result is not checked, so
    // broken markup shows up only as missing templates. The document dies on return, so the
    // templates must own whatever they keep of it.
    GameElementsRepository::Templates read(const std::string& records) {
        pugi::xml_document doc;
        doc.load_string(("<gameElements>" + records + "</gameElements>").c_str());
        return GameElementsRepository::read(doc);
    }
    // Looks a template up by class name; it does not check that it is the only one. A missing name
    // is recorded as a failure and gives an empty record, so the test can go on without a null.
    // The reference points into the map, so keep the map in a variable while using it.
    const LevelElementModel& only(const GameElementsRepository::Templates& t, const std::string& name) {
        static LevelElementModel none;
        auto it = t.find(name);
        if (it == t.end()) {
            ADD_FAILURE() << "no template " << name;
            return none;
        }
        return *it->second;
    }
};

TEST_F(GameElementsReaderTest, MissingTagsGiveTheDefaults) {
    auto t = read("<gameElement><id>el_1</id></gameElement>");
    ASSERT_EQ(t.size(), 1u);
    const auto& ball = only(t, "LevelElementBall");
    EXPECT_EQ(ball.id(), "LevelElementBall");
    EXPECT_EQ(ball.phType(), BodyType::Static);
    EXPECT_EQ(ball.form(), "");
    EXPECT_EQ(ball.material(), Material{});
    EXPECT_FALSE(ball.alignNeed());
    EXPECT_FALSE(ball.correctPos());
    EXPECT_EQ(ball.forceType(), "");
    EXPECT_EQ(ball.jointSide(), "");
    EXPECT_EQ(ball.across(), 0);
    EXPECT_EQ(ball.connectToChain(), 0);
    // The reader sets NaN for a missing blast distance, unlike a newly made record, which holds 0.
    // This lets a distance that was not given be told from a written 0.
    EXPECT_TRUE(std::isnan(ball.expDist()));
    EXPECT_TRUE(ball.arrFilterCollisionGroups().empty());
    EXPECT_TRUE(ball.arrFilterSensorGroups().empty());
    EXPECT_TRUE(std::isnan(ball.rotationCreated()));
    EXPECT_EQ(ball.scaleXcreated(), 1);
}

TEST_F(GameElementsReaderTest, TheFixedExampleRecordReadsAsWritten) {
    auto t = read(R"(<gameElement>
        <id>el_1</id><phType>1</phType>
        <collisionGroups>
          <collisionGroup><id>1</id><reaction>impulse</reaction></collisionGroup>
          <collisionGroup><id>2</id><reaction/></collisionGroup>
          <collisionGroup><id>4</id></collisionGroup>
        </collisionGroups>
        <sensorGroups>
          <sensorGroup><id>1</id><reaction>forceWind</reaction></sensorGroup>
          <sensorGroup><id>2</id><reaction>forceExlosion</reaction></sensorGroup>
          <sensorGroup><id>3</id><reaction></reaction></sensorGroup>
        </sensorGroups>
        <form>circle</form><material>rubber</material><align>0</align><correctPos>1</correctPos>
      </gameElement>)");
    const auto& ball = only(t, "LevelElementBall");
    EXPECT_EQ(ball.phType(), BodyType::Dynamic);
    EXPECT_EQ(ball.form(), "circle");
    EXPECT_EQ(ball.material(), Material::rubber());
    EXPECT_FALSE(ball.alignNeed());
    EXPECT_TRUE(ball.correctPos());
    // An empty reaction tag and an absent one both give an empty list, not a list with one empty
    // name, and the group itself is kept.
    EXPECT_EQ(ball.arrFilterCollisionGroups(),
              (std::vector<ElementGroup>{{1, {"impulse"}}, {2, {}}, {4, {}}}));
    EXPECT_EQ(ball.arrFilterSensorGroups(),
              (std::vector<ElementGroup>{{1, {"forceWind"}}, {2, {"forceExlosion"}}, {3, {}}}));
}

TEST_F(GameElementsReaderTest, NumbersAreReadFromTheirLeadingText) {
    struct Case {
        const char* tag;
        const char* text;
        double expected;  // NaN: not a number
    };
    const double nan = std::nan("");
    // A number is read as far as it goes and the rest is dropped: " 7px" is 7 and "-3e2abc" is
    // -300. Without a leading number the whole-number tags give 0 and expDist gives NaN. A value
    // too big for an int stops at 2147483647, while "inf" and the overflowing "1e999" become NaN,
    // so no infinity gets through.
    const Case cases[] = {
        {"across", "1", 1},          {"across", "-1", -1},      {"across", " 7px", 7},
        {"across", "x", 0},          {"across", "", 0},         {"across", "99999999999", 2147483647},
        {"connectToChain", "+1", 1}, {"expDist", "12.5", 12.5}, {"expDist", "-3e2abc", -300},
        {"expDist", ".5", 0.5},      {"expDist", "abc", nan},   {"expDist", "inf", nan},
        {"expDist", "", nan},        {"expDist", "1e999", nan},
    };
    for (const auto& c : cases) {
        auto t = read(std::string("<gameElement><id>el_1</id><") + c.tag + ">" + c.text + "</" + c.tag +
                      "></gameElement>");
        const auto& m = only(t, "LevelElementBall");
        // The whole numbers are widened to double so that one comparison serves all three tags.
        // The largest int is still exact in a double.
        const double got = std::string(c.tag) == "across"           ? m.across()
                           : std::string(c.tag) == "connectToChain" ? m.connectToChain()
                                                                    : m.expDist();
        // NaN is not equal even to itself, so it needs its own check.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << c.tag << " '" << c.text << "' gave " << got;
        else
            EXPECT_EQ(got, c.expected) << c.tag << " '" << c.text << "'";
    }
}

TEST_F(GameElementsReaderTest, BodyTypesAndFlags) {
    struct Case {
        const char* phType;
        BodyType type;
        const char* align;
        bool aligned;
    };
    // Only 1 and 2 select another type; any other number or text falls back to Static. A flag is
    // true for any number but 0, so 2 and -1 count as set, while "yes" and an empty text do not.
    const Case cases[] = {
        {"0", BodyType::Static, "1", true},     {"1", BodyType::Dynamic, "0", false},
        {"2", BodyType::Kinematic, "2", true},  {"3", BodyType::Static, "-1", true},
        {"-1", BodyType::Static, "yes", false}, {"one", BodyType::Static, "", false},
    };
    for (const auto& c : cases) {
        // The same text goes into both flags, to show that they are read by one rule.
        auto t = read(std::string("<gameElement><id>el_1</id><phType>") + c.phType + "</phType><align>" +
                      c.align + "</align><correctPos>" + c.align + "</correctPos></gameElement>");
        const auto& m = only(t, "LevelElementBall");
        EXPECT_EQ(m.phType(), c.type) << c.phType;
        EXPECT_EQ(m.alignNeed(), c.aligned) << c.align;
        EXPECT_EQ(m.correctPos(), c.aligned) << c.align;
    }
}

TEST_F(GameElementsReaderTest, GroupsComeFromEveryContainerInOrderAndNestedGroupsAreSkipped) {
    auto t = read(R"(<gameElement><id>el_1</id>
        <collisionGroups>
          <collisionGroup><id>3</id><reaction>remove;activate</reaction>
            <collisionGroup><id>9</id><reaction>impulse</reaction></collisionGroup>
          </collisionGroup>
        </collisionGroups>
        <sensorGroups><sensorGroup><id>x</id><reaction>teleport;</reaction></sensorGroup></sensorGroups>
        <collisionGroups>
          <collisionGroup><id>-1</id><reaction></reaction></collisionGroup>
          <sensorGroup><id>5</id><reaction>forceWind</reaction></sensorGroup>
        </collisionGroups>
        <other><collisionGroups><collisionGroup><id>8</id></collisionGroup></collisionGroups></other>
      </gameElement>)");
    const auto& m = only(t, "LevelElementBall");
    // Both containers add to one list in document order, 3 and then -1. Left out are 9, nested
    // inside another group, 5, whose tag belongs to the other kind, and 8, whose container is not
    // a direct child of the record.
    EXPECT_EQ(m.arrFilterCollisionGroups(),
              (std::vector<ElementGroup>{{3, {"remove", "activate"}}, {-1, {}}}));
    // An unreadable id is 0, and a trailing ";" adds an empty name.
    EXPECT_EQ(m.arrFilterSensorGroups(), (std::vector<ElementGroup>{{0, {"teleport", ""}}}));
    // A group with id 0 or below is kept in the list but can never match, so an unreadable id
    // cannot catch anything by accident.
    for (const auto& g : m.arrFilterCollisionGroups()) EXPECT_EQ(g.canMatch(), g.g == 3);
    EXPECT_FALSE(m.arrFilterSensorGroups()[0].canMatch());
}

TEST_F(GameElementsReaderTest, AnyChildOfTheRootIsARecordAndCommentsAreSkipped) {
    auto t = read(
        "<!-- a note --><gameElement><id>el_1</id></gameElement>"
        "<kind><id>el_2</id><form>rect</form></kind>text");
    // Two, because neither the comment nor the loose text at the end counts as a record. The tag
    // name of a record is not looked at.
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(only(t, GameIDs::getCorrectId("el_2")).form(), "rect");
}

TEST_F(GameElementsReaderTest, TheFirstRecordOfAClassWinsWithItsGroups) {
    auto t = read(R"(<gameElement><id>el_1</id><form>circle</form>
          <sensorGroups><sensorGroup><id>2</id><reaction>forceExlosion</reaction></sensorGroup></sensorGroups>
        </gameElement>
        <gameElement><id> el_1 </id><form>rect</form>
          <sensorGroups><sensorGroup><id>4</id><reaction>remove</reaction></sensorGroup></sensorGroups>
        </gameElement>)");
    // The spaces around the second id are trimmed, so both records mean the same class. The later
    // one is dropped whole: its sensor group 4 is not merged into the first.
    ASSERT_EQ(t.size(), 1u);
    const auto& m = only(t, "LevelElementBall");
    EXPECT_EQ(m.form(), "circle");
    EXPECT_EQ(m.arrFilterSensorGroups(), (std::vector<ElementGroup>{{2, {"forceExlosion"}}}));
    EXPECT_TRUE(loggedStart("Warning. GameElementsRepository: a second definition of 'LevelElementBall'"));
}

TEST_F(GameElementsReaderTest, ARecordWithoutAUsableIdIsSkippedWithAWarning) {
    // The number must name a known kind, counted from 1, so both 0 and 100000 are refused. An id
    // whose ending is not a number is not an element id at all and passes through as a class name.
    for (const char* id : {"", "el_0", "el_100000", "el_x"}) {
        // Cleared for each id, so that a warning from an earlier one cannot satisfy the check.
        lines.clear();
        auto t = read(std::string("<gameElement><id>") + id + "</id><form>rect</form></gameElement>");
        if (std::string(id) == "el_x") {
            // Not of the element form: the text itself is the class name.
            EXPECT_EQ(t.count("el_x"), 1u);
            continue;
        }
        EXPECT_TRUE(t.empty()) << id;
        EXPECT_TRUE(loggedStart("Warning. GameElementsRepository: record 1 has no usable id")) << id;
    }
}

TEST_F(GameElementsReaderTest, MaterialsByNameAndAnUnknownNameGivesTheDefault) {
    const std::pair<const char*, Material> cases[] = {
        {"glass", Material::glass()},   {"ice", Material::ice()},
        {"rubber", Material::rubber()}, {"sand", Material::sand()},
        {"steel", Material::steel()},   {"wood", Material::wood()},
        {"Stone", Material{}},          {"", Material{}},
    };
    for (const auto& [name, material] : cases) {
        lines.clear();
        auto t =
            read(std::string("<gameElement><id>el_1</id><material>") + name + "</material></gameElement>");
        EXPECT_EQ(only(t, "LevelElementBall").material(), material) << name;
        // Both "Stone" and the empty name give the default material, but only "Stone" is warned
        // about: an empty name means that none was given.
        EXPECT_EQ(
            loggedStart("Warning. GameElementsRepository: 'LevelElementBall' names the unknown material"),
            std::string(name) == "Stone")
            << name;
    }
}

TEST_F(GameElementsReaderTest, ASafeWithoutABlastDistanceIsWarnedAbout) {
    // Element ids count from 1 while the table counts from 0, hence the added 1. Working the id
    // out from the table keeps the test right when kinds are added or moved.
    const auto safe = std::string("el_") +
                      std::to_string(std::find(game_element_kinds::kNames.begin(),
                                               game_element_kinds::kNames.end(), "LevelElementSafeTwo") -
                                     game_element_kinds::kNames.begin() + 1);
    auto t = read("<gameElement><id>" + safe + "</id><phType>1</phType></gameElement>");
    // The warning does not reject the record: the template is still there, with its distance left
    // as NaN.
    EXPECT_TRUE(std::isnan(only(t, "LevelElementSafeTwo").expDist()));
    EXPECT_TRUE(
        loggedStart("Warning. GameElementsRepository: the safe 'LevelElementSafeTwo' has no expDist"));
}

TEST_F(GameElementsReaderTest, ADocumentWithoutTheRootGivesNoDefinitions) {
    pugi::xml_document doc;
    doc.load_string("<elements><gameElement><id>el_1</id></gameElement></elements>");
    EXPECT_TRUE(GameElementsRepository::read(doc).empty());
    EXPECT_TRUE(loggedStart("Error. GameElementsRepository: the element definitions have no root"));
}

TEST_F(GameElementsReaderTest, LevelIdsAndOtherTexts) {
    // Three forms: an element number is looked up, a house and level pair is spelled out, and any
    // other text comes back unchanged.
    EXPECT_EQ(GameIDs::getCorrectId("el_1"), "LevelElementBall");
    EXPECT_EQ(GameIDs::getCorrectId("h2_lvl_14"), "House_2_Level_14");
    EXPECT_EQ(GameIDs::getCorrectId("LevelElementBomb"), "LevelElementBomb");
}

// The store itself: read once from the package's file, a fresh copy per element, null for the unknown.
TEST_F(GameElementsReaderTest, TheStoreHandsOutFreshCopiesOfItsTemplates) {
    // Must be written before the first getInstance() of the test, because the store reads the file
    // at that moment and not again.
    writeDefinitions(R"(<gameElements><gameElement><id>el_1</id><form>circle</form>
        <sensorGroups><sensorGroup><id>1</id><reaction>forceWind</reaction></sensorGroup></sensorGroups>
        </gameElement></gameElements>)");
    auto& store = GameElementsRepository::getInstance();
    EXPECT_EQ(store.definitionNames(), Names{"LevelElementBall"});

    auto a = store.getNewGameElementModelById("LevelElementBall");
    auto b = store.getNewGameElementModelById("LevelElementBall");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // The first copy is changed in three ways. The second copy shows that copies share nothing,
    // and the third, taken later, shows that the template was not changed either.
    a->setPosition({100, 200});
    a->setWidthCreated(64);
    a->setArrSensorReactions({"forceWind"});
    EXPECT_EQ(b->position().x, 0);
    EXPECT_TRUE(std::isnan(b->widthCreated()));
    EXPECT_TRUE(b->arrSensorReactions().empty());
    auto c = store.getNewGameElementModelById("LevelElementBall");
    EXPECT_EQ(c->position().x, 0);
    EXPECT_EQ(c->form(), "circle");

    // The name has to match exactly: a longer name that merely ends in a known class finds
    // nothing. The result is null with a warning, so callers must check it.
    EXPECT_EQ(store.getNewGameElementModelById("AssetLevelElementBall"), nullptr);
    EXPECT_TRUE(logged("Warning. GameElementsRepository: no element definition for 'AssetLevelElementBall'"));
}

TEST_F(GameElementsReaderTest, TheLevelBuilderAndTheRunTimeCommandGetTheirCopiesFromTheStore) {
    writeDefinitions(
        "<gameElements><gameElement><id>el_1</id><form>circle</form></gameElement></gameElements>");
    // Connects the store to ElementModelSource, through which the copies below are requested. It
    // has to come before ensureRead(), which has nothing to read from without a source. The
    // fixture removes the source again at the end.
    GameElementsRepository::installSource();
    ElementModelSource::ensureRead();
    EXPECT_TRUE(GameElementsRepository::exists());
    auto a = ElementModelSource::getNewGameElementModelById("LevelElementBall");
    auto b = ElementModelSource::getNewGameElementModelById("LevelElementBall");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->form(), "circle");
    EXPECT_EQ(ElementModelSource::getNewGameElementModelById("LevelElementNowhere"), nullptr);
}

TEST_F(GameElementsReaderTest, AMissingOrDamagedFileIsLoggedAndGivesNoDefinitions) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* line;
    };
    // The expected line tells which step gives up. A file that is absent, cut off, empty or not
    // XML fails while loading, whereas well-formed XML with another root gets as far as the
    // repository.
    const Case cases[] = {
        {"missing", nullptr, "Error. XMLassets: 'data/GameElements.xml' cannot be read"},
        {"truncated", "<gameElements><gameElement><id>el_1</id><form>rect", "Error. XMLassets"},
        {"not XML", "\x01\x02 garbage", "Error. XMLassets"},
        {"empty", "", "Error. XMLassets"},
        {"another root", "<forms><form/></forms>", "Error. GameElementsRepository"},
    };
    for (const auto& c : cases) {
        // Drops the store of the previous case, so that the next getInstance() reads the disk
        // again. Without it each case would see the first result.
        GameElementsRepository::resetForTests();
        lines.clear();
        // Removes what the previous case wrote; a case with null text then really has no file.
        std::filesystem::remove(root_ / "package" / XMLassets::GAME_ELEMENTS_XML);
        if (c.text)
            writeDefinitions(c.text);
        auto& store = GameElementsRepository::getInstance();
        EXPECT_TRUE(store.definitionNames().empty()) << c.name;
        // This lookup logs a line of its own, but that one starts with "Warning", so it cannot be
        // taken for the "Error" line expected below.
        EXPECT_EQ(store.getNewGameElementModelById("LevelElementBall"), nullptr) << c.name;
        EXPECT_TRUE(loggedStart(c.line)) << c.name;
    }
}

}  // namespace
}  // namespace elements_test
