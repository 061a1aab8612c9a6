#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controller/PhysicsWorldController.h"
#include "gameplay/GameplayFixture.h"
#include "model/ILevelElementModel.h"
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

// An element record with the fields the physics world reads, set by each test.
class TestRecord : public Model, public ILevelElementModel {
  public:
    void setScaleXcreated(double v) override { scaleX = v; }
    void setScaleYcreated(double v) override { scaleY = v; }
    void setWidthCreated(double v) override { width = v; }
    void setHeightCreated(double v) override { height = v; }
    display::Point position() const override { return pos; }
    void setPosition(display::Point p) override { pos = p; }
    double rotationCreated() const override { return rotation; }
    void setRotationCreated(double r) override { rotation = r; }
    bool correctPos() const override { return correct; }
    physics::BodyType phType() const override { return type; }
    std::string form() const override { return shape; }
    physics::Material material() const override { return mat; }
    physics::Filter collisFilter() const override { return {}; }
    bool alignNeed() const override { return align; }
    bool across() const override { return sensor; }
    std::string forceType() const override { return force; }
    double scaleXcreated() const override { return scaleX; }
    double scaleYcreated() const override { return scaleY; }
    double widthCreated() const override { return width; }
    double heightCreated() const override { return height; }
    const std::vector<ElementGroup>& arrFilterCollisionGroups() const override { return collisionGroups; }
    const std::vector<ElementGroup>& arrFilterSensorGroups() const override { return sensorGroups; }
    const std::vector<std::string>& arrCollisionReactions() const override { return collisionReactions; }
    void setArrCollisionReactions(std::vector<std::string> r) override { collisionReactions = std::move(r); }
    const std::vector<std::string>& arrSensorReactions() const override { return sensorReactions; }
    void setArrSensorReactions(std::vector<std::string> r) override { sensorReactions = std::move(r); }

    physics::BodyType type = physics::BodyType::Dynamic;
    std::string shape = "rect";
    physics::Material mat = physics::Material::wood();
    bool align = false, correct = false, sensor = false;
    std::string force;
    double scaleX = 1, scaleY = 1, width = 0, height = 0;
    display::Point pos;
    double rotation = std::nan("");
    std::vector<ElementGroup> collisionGroups, sensorGroups;
    std::vector<std::string> collisionReactions, sensorReactions;
};

// Counts the hooks the physics world calls.
class CountingAdapter : public AdapterLevelElement {
  public:
    using AdapterLevelElement::AdapterLevelElement;
    void initSettings() override { ++inits; }
    void activateElement() override { ++activations; }
    void explosionReaction() override { ++explosions; }
    void update(const NotificationBody& data) override {
        ++updates;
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
    void create(bool addToStage = false, display::Sprite* ownContainer = nullptr) override {
        LevelElement::create(addToStage, ownContainer);
        if (withAdapter_ && !adapter()) {
            auto self = std::static_pointer_cast<LevelElement>(shared_from_this());
            counting = AdapterLevelElement::make<CountingAdapter>(self);
            setAdapter(counting);
        }
    }
    std::shared_ptr<CountingAdapter> counting;

  private:
    bool withAdapter_;
};

// A running play field with the real physics world.
class PhysicsWorldFixture : public gameplay_test::GameplayFixture {
  public:
    void SetUp() override {
        GameplayFixture::SetUp();
        GameArea::setPhysicsWorldFactory(&PhysicsWorld::makeWorld);
        for (int h = 1; h <= 3; ++h)
            for (int l = 1; l <= 3; ++l)
                layouts["AssetHouse_" + std::to_string(h) + "_Level_" + std::to_string(l)] = layout({});
        startField();
        world = std::dynamic_pointer_cast<PhysicsWorld>(field->physicsWorldView());
        model = std::dynamic_pointer_cast<PhysicsWorldModel>(field->physicsWorldModel());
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
        r->shape = form;
        r->type = type;
        r->pos = {static_cast<float>(x), static_cast<float>(y)};
        r->width = w;
        r->height = h;
        return r;
    }
    // Embodies an element through the play field, as the level builder does.
    std::shared_ptr<TestElement> add(const std::shared_ptr<TestRecord>& r, bool withAdapter = false,
                                     std::string id = {}) {
        auto e = std::make_shared<TestElement>(r, static_cast<int>(r->width), static_cast<int>(r->height),
                                               withAdapter);
        e->setId(std::move(id));
        field->addObjectToWorld(e);
        return e;
    }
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

    std::shared_ptr<PhysicsWorld> world;
    std::shared_ptr<PhysicsWorldModel> model;
};

}  // namespace physics_test
