/*
 * Gives physics tests a running play field holding a real physics world, plus elements whose hook
 * calls can be counted. A test builds a record, may alter it, then hands it to add(), which sizes
 * a picture from it and passes the element to the play field. SetUp takes the world and model
 * handles from the started field, and TearDown drops them before the base fixture cleans up.
 * Pictures are measured in display coordinates and bodies in space coordinates, which lie 170
 * further down.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controller/PhysicsWorldController.h"
#include "gameplay/GameplayFixture.h"
#include "model/LevelElementModel.h"
#include "model/PhysicsWorldModel.h"
#include "platform/physics/Body.h"
#include "platform/physics/Space.h"
#include "view/PhysicsWorld.h"
#include "view/levelElements/LevelElement.h"
#include "view/levelElements/settings/AdapterLevelElement.h"

namespace physics_test {

namespace physics = platform::physics;
namespace display = platform::display;
constexpr double kPi = 3.14159265358979323846;

// A record with the defaults the tests start from: a dynamic wooden box with no size.
class TestRecord : public LevelElementModel {
  public:
    TestRecord() {
        setPhType(physics::BodyType::Dynamic);
        setForm("rect");
        setMaterial(physics::Material::wood());
        // With both sizes at zero the element gets neither picture nor body until a test sets
        // them.
        setWidthCreated(0);
        setHeightCreated(0);
    }
};

// Counts the hooks the physics world calls.
class CountingAdapter : public AdapterLevelElement {
  public:
    using AdapterLevelElement::AdapterLevelElement;
    // These overrides count without calling the base, so nothing the base class does in these
    // hooks happens here.
    void initSettings() override { ++inits; }
    void activateElement() override { ++activations; }
    void explosionReaction() override { ++explosions; }
    void update(const NotificationBody& data) override {
        ++updates;
        // Only the latest notification is kept, while updates counts them all.
        last = data;
    }
    void installationCompositeElement() override { ++installs; }
    int inits = 0, activations = 0, explosions = 0, updates = 0, installs = 0;
    NotificationBody last;
};

// A level element with a one- or two-frame picture of the given size and, on request, a counting adapter.
class TestElement : public LevelElement {
  public:
    TestElement(std::shared_ptr<IModel> record, int w, int h, bool withAdapter, int frames = 1)
        : LevelElement(std::move(record)), withAdapter_(withAdapter) {
        setGameClassName("LevelElementTest");
        if (w > 0 && h > 0) {
            std::vector<std::shared_ptr<display::Texture>> tex;
            for (int i = 0; i < frames; ++i) tex.push_back(display_test::solidTexture(w, h));
            setContent(std::make_shared<display::MovieClip>(tex));
        }
    }
    // The adapter is made here because shared_from_this() needs a shared_ptr that already owns the
    // element, which the constructor does not have. An adapter already set is left alone, so a
    // second call does not restart the counts.
    void create(bool addToStage = false, display::Sprite* ownContainer = nullptr) override {
        LevelElement::create(addToStage, ownContainer);
        if (withAdapter_ && !adapter()) {
            auto self = std::static_pointer_cast<LevelElement>(shared_from_this());
            counting = AdapterLevelElement::make<CountingAdapter>(self);
            setAdapter(counting);
        }
    }
    // Null until create() has run, and for good when no adapter was asked for or another was set
    // first.
    std::shared_ptr<CountingAdapter> counting;

  private:
    bool withAdapter_;
};

// A running play field with the real physics world.
class PhysicsWorldFixture : public gameplay_test::GameplayFixture {
  public:
    void SetUp() override {
        GameplayFixture::SetUp();
        // Must come before startField(), since the world is taken from the started field below.
        GameArea::setPhysicsWorldFactory(&PhysicsWorld::makeWorld);
        for (int h = 1; h <= 3; ++h)
            for (int l = 1; l <= 3; ++l)
                layouts["AssetHouse_" + std::to_string(h) + "_Level_" + std::to_string(l)] = layout({});
        startField();
        world = std::dynamic_pointer_cast<PhysicsWorld>(field->physicsWorldView());
        model = std::dynamic_pointer_cast<PhysicsWorldModel>(field->physicsWorldModel());
        // Checked before space() is called, as the cast yields null for a world of another type.
        ASSERT_TRUE(world);
        ASSERT_TRUE(world->space());
    }
    void TearDown() override {
        world.reset();
        model.reset();
        GameplayFixture::TearDown();
    }

    std::shared_ptr<TestRecord> record(const std::string& form, physics::BodyType type, double x, double y,
                                       double w, double h) {
        auto r = std::make_shared<TestRecord>();
        r->setForm(form);
        r->setPhType(type);
        r->setPosition(display::Point{static_cast<float>(x), static_cast<float>(y)});
        r->setWidthCreated(w);
        r->setHeightCreated(h);
        return r;
    }
    // Embodies an element through the play field, as the level builder does.
    std::shared_ptr<TestElement> add(const std::shared_ptr<TestRecord>& r, bool withAdapter = false,
                                     std::string id = {}) {
        // Sizes are cut to whole pixels, so a width of 40.9 gives a picture 40 wide. Changing the
        // record's size after this does not resize the picture.
        auto e = std::make_shared<TestElement>(r, static_cast<int>(r->widthCreated()),
                                               static_cast<int>(r->heightCreated()), withAdapter);
        // Set before the field receives the element, so the id is already there while it is
        // embodied.
        e->setId(std::move(id));
        field->addObjectToWorld(e);
        return e;
    }
    // The y is a layout value: the default top edge of 900 lies at 1070 in space.
    std::shared_ptr<TestElement> floor(double y = 900) {
        auto r = record("rect", physics::BodyType::Static, 0, y, 768, 40);
        return add(r);
    }
    // The picture's box in space coordinates.
    display::Rectangle pictureBox(const std::shared_ptr<TestElement>& e) const {
        auto b = e->getBounds(world.get());
        b.y += 170;
        return b;
    }

    // Both handles share ownership, so a test that wants the world gone must reset them as well as
    // the field.
    std::shared_ptr<PhysicsWorld> world;
    std::shared_ptr<PhysicsWorldModel> model;
};

}  // namespace physics_test
