/*
 * Exercises the base classes of views on a started play field: registering, destroying, finding
 * children and naming. A view that is created by itself enters the registry and goes onto the
 * field, while a composite shows its parts in its own container. Most tests build small trees of
 * fake elements and compare the registry with the state of the tree before or after a call.
 */
#include <gmock/gmock.h>

#include "GameplayFixture.h"
#include "platform/display/Texture.h"
#include "view/ButtonGame.h"
#include "view/TextFieldGame.h"

using namespace gameplay_test;
using ::testing::ElementsAre;

namespace {

// Empty, so the name can only come from the type. The test expects it without the unnamed
// namespace around it, and renaming the class would break that test.
class LevelExplosionBomb : public ComponentView {};

class ViewBasesTest : public GameplayFixture {
  protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        startField();
    }
    // The registry is searched by IAppValue pointer, which has to be reached from IViewObject by a
    // cast at run time.
    bool registered(const std::shared_ptr<IViewObject>& v) {
        return views().contains(dynamic_cast<IAppValue*>(v.get()));
    }
};

TEST_F(ViewBasesTest, DestroyingACompositeDestroysItsChildrenFirstToLastThenItself) {
    auto composite = std::make_shared<FakeElement>();
    composite->setIsPhysicsObject(false);
    composite->setId("composite");
    std::vector<std::string> order;
    composite->destroyLog = &order;
    std::vector<std::shared_ptr<FakeElement>> parts;
    for (const char* id : {"p1", "p2", "p3"}) {
        auto part = std::make_shared<FakeElement>();
        part->setId(id);
        part->setIsPhysicsObject(false);
        // Each part is created on its own and so registered, which gives the later check that it
        // has left the registry something to prove.
        part->create(true);
        part->destroyLog = &order;
        composite->add(part);
        parts.push_back(part);
    }
    composite->create(true);
    composite->destroy(true);
    // The composite's entry comes before those of its parts, which follow in the order they were
    // added.
    EXPECT_THAT(order, ElementsAre("composite", "p1", "p2", "p3"));
    for (auto& p : parts) {
        EXPECT_FALSE(registered(p));
        EXPECT_TRUE(p->isDead());
    }
    EXPECT_FALSE(registered(composite));
    EXPECT_TRUE(composite->getAllChildren().empty());
    composite->destroy(true);  // twice is harmless
    // The second call adds only the composite's own entry, since its list of children is already
    // empty.
    EXPECT_THAT(order, ElementsAre("composite", "p1", "p2", "p3", "composite"));
}

TEST_F(ViewBasesTest, ChildLookupsMatchSubstringsAndSkipUnnamedChildren) {
    auto composite = std::make_shared<CompositeView>();
    auto unnamed = std::make_shared<FakeElement>();
    composite->add(unnamed);
    // The order matters: board_double stands before board, so a search for "board" stops at the
    // longer id although an exact match follows.
    for (const char* id : {"trunk", "board_double", "board"}) {
        auto part = std::make_shared<FakeElement>();
        part->setId(id);
        part->setClassName(std::string("AssetLevelElement_") + id);
        composite->add(part);
    }
    composite->add(nullptr);
    // The unnamed element counts as a child but the null does not: 1 + 3 = 4.
    EXPECT_EQ(composite->getAllChildren().size(), 4u);
    EXPECT_EQ(composite->getChildById("board")->id(), "board_double");
    EXPECT_EQ(composite->getChildByClassName("_board")->id(), "board_double");
    EXPECT_EQ(composite->getChildById("wheel"), nullptr);
    EXPECT_EQ(composite->getChildByClassName("asset"), nullptr);  // case-sensitive
}

TEST_F(ViewBasesTest, AnObjectAddedToTheStageAndCreatedAgainIsRegisteredOnceWithOneContainer) {
    auto e = std::make_shared<FakeElement>();
    e->setIsPhysicsObject(false);
    field->addChild(e);  // on the stage: created and registered
    e->create(true);
    const auto& list = views().arrObjects();
    EXPECT_EQ(std::count(list.begin(), list.end(), std::static_pointer_cast<IAppValue>(e)), 1);
    int containers = 0;
    // The container is a Sprite among the direct children, so a second create that made another
    // would raise the count to 2.
    for (const auto& c : e->children()) containers += dynamic_cast<display::Sprite*>(c.get()) != nullptr;
    EXPECT_EQ(containers, 1);
    EXPECT_TRUE(e->container());
}

TEST_F(ViewBasesTest, CompositePartsAreShownInsideTheCompositeWithoutRegistering) {
    auto composite = std::make_shared<FakeElement>();
    composite->setIsPhysicsObject(false);
    auto part = std::make_shared<FakeElement>();
    composite->add(part);
    // Creating the composite puts the part into its container, but only the composite enters the
    // registry. A part is registered when create is called on it directly.
    composite->createComposite();
    EXPECT_TRUE(registered(composite));
    EXPECT_EQ(part->parent(), composite->container().get());
    EXPECT_FALSE(registered(part));
}

TEST_F(ViewBasesTest, AViewWithoutAClassNameTakesItsOwnClassName) {
    EXPECT_EQ(std::make_shared<LevelExplosionBomb>()->className(), "LevelExplosionBomb");
    auto named = std::make_shared<LevelExplosionBomb>();
    named->setClassName("AssetOther");
    EXPECT_EQ(named->className(), "AssetOther");
    EXPECT_THROW(named->getAllChildren(), std::logic_error);
    // A plain component refuses child calls even for null, whereas a composite ignores a null
    // child.
    EXPECT_THROW(named->add(nullptr), std::logic_error);
}

TEST_F(ViewBasesTest, TextFieldsAndButtonsHaveNoIdSoARemovalByIdNeverFindsThem) {
    auto text = std::make_shared<TextFieldGame>(100, 20, "x");
    auto button = std::make_shared<ButtonGame>(display_test::solidTexture(10, 10));
    button->setName("buttonClose");
    // The id is not kept: id() stays empty afterwards, so the removal by "label" has nothing to
    // match. The button carries its word as a name, which that search does not look at.
    text->setId("label");
    text->create(true);
    button->create(true);
    EXPECT_EQ(text->id(), "");
    bus().removeViewObjectById("label", true);
    bus().removeViewObjectById("buttonClose", true);
    EXPECT_TRUE(registered(text));
    EXPECT_TRUE(registered(button));
    EXPECT_EQ(text->parent(), field.get());

    button->setEnabledElement(false);  // disabled, but at full opacity
    EXPECT_FALSE(button->enabled());
    EXPECT_FLOAT_EQ(button->alpha(), 1);
}

}  // namespace
