#pragma once

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/GameElementsRepository.h"
#include "model/GameEvents.h"
#include "model/NotificationBodies.h"
#include "model/PhysicsEventBodies.h"
#include "physicsworld/PhysicsWorldFixture.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Touch.h"
#include "view/levelElements/settings/AdapterRegistry.h"

namespace mainroad_test {

using namespace physics_test;
using physics::BodyType;
using physics::Vec2;

// Stands in for the bomb classes made elsewhere: a touchable explosive with the bomb's behaviour and no
// size corrections.
class StandInBomb : public LevelElement {
  public:
    explicit StandInBomb(std::shared_ptr<IModel> record) : LevelElement(std::move(record)) {}
    void create(bool addToStage = false, display::Sprite* ownContainer = nullptr) override {
        LevelElement::create(addToStage, ownContainer);
        setTouchAction(TOUCH_ACTION_ACTIVATE_ELEMENT);
        if (!adapter())
            setAdapter(AdapterRegistry::make("AdapterLevelElementBomb",
                                             std::static_pointer_cast<LevelElement>(shared_from_this())));
    }
    void useAdditionalElements(const NotificationBody&) override { ++flames; }
    int flames = 0;
};

// Stands in for the effect clips made elsewhere: a clip of `frames` ticks, removed at its end, that
// remembers where the command put it.
class StandInClip : public gameplay_test::FakeElement {
  public:
    explicit StandInClip(std::string name) {
        setClassName(std::move(name));
        setIsPhysicsObject(false);
        play = true;
        removeOnEnd = true;
        end = 12;
    }
};

// A running play field with the real physics world, the element definitions of the game, stand-ins for
// the effect clips, and the "create_explosion" and "create_animation" requests recorded as they are sent.
class MainRoadFixture : public PhysicsWorldFixture {
  public:
    void SetUp() override {
        PhysicsWorldFixture::SetUp();
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((std::string(TB_SOURCE_DIR) + "/assets/data/GameElements.xml").c_str()));
        definitions_ = GameElementsRepository::read(doc);
        pictures["AssetChickenSmoke"] = 16;
        for (auto [group, name] :
             std::vector<std::pair<const char*, const char*>>{{Imports::EXPLOSIONS, "LevelExplosionBomb"},
                                                              {Imports::ANIMATIONS, "AnimationSafe"},
                                                              {Imports::ANIMATIONS, "AnimationBonus"},
                                                              {Imports::ANIMATIONS, "AnimationIce"}}) {
            const std::string n = name;
            Imports::add(std::string(group) + n,
                         [this, n](std::shared_ptr<IModel>, std::shared_ptr<IController>) {
                             auto clip = std::make_shared<StandInClip>(n);
                             clips.push_back(clip);
                             return std::static_pointer_cast<IViewObject>(clip);
                         });
        }
        listen();
    }
    // Clears the level as a rebuild does and starts an empty one (the effect records stay).
    void freshLevel() {
        field->clearLevel();
        tick();
        bus().isChangingLevel = false;
        bus().resetLevelResult();
        host->results.clear();
        GlobalTimer::getInstance().startTimer();  // a level result stops the clock
        listen();
    }
    void TearDown() override {
        clips.clear();
        PhysicsWorldFixture::TearDown();
    }

    // A record of the game's definition of the class, placed as the level builder places a layout child.
    std::shared_ptr<LevelElementModel> recordOf(const std::string& className, double x, double y, double w,
                                                double h) {
        auto r = std::make_shared<LevelElementModel>();
        auto it = definitions_.find(className);
        EXPECT_NE(it, definitions_.end()) << className;
        if (it != definitions_.end())
            r->copy(it->second.get());
        r->setPosition(display::Point{static_cast<float>(x), static_cast<float>(y)});
        r->setWidthCreated(w);
        r->setHeightCreated(h);
        r->setRotationCreated(0);
        return r;
    }

    // An element of class T with a `frames`-frame picture of its layout size, embodied as the level builder
    // does; its class name is the layout's ("Asset" + the class).
    template <class T>
    std::shared_ptr<T> place(const std::string& className, double x, double y, double w, double h,
                             int frames = 1, std::string id = {}) {
        auto e = std::make_shared<T>(recordOf(className, x, y, w, h));
        std::vector<std::shared_ptr<display::Texture>> tex;
        for (int i = 0; i < frames; ++i)
            tex.push_back(display_test::solidTexture(static_cast<int>(w), static_cast<int>(h)));
        e->setContent(std::make_shared<display::MovieClip>(tex));
        e->setClassName("Asset" + className);
        e->setId(std::move(id));
        field->addObjectToWorld(e);
        return e;
    }

    // A 80-wide bomb standing on the floor with its left edge at x.
    std::shared_ptr<StandInBomb> bomb(double x, double floorY = 900) {
        return place<StandInBomb>("LevelElementBomb", x, floorY - 80, 80, 80);
    }
    // A 40-wide steel box that blasts push, standing on the floor with its left edge at x.
    std::shared_ptr<TestElement> block(double x, double floorY = 900) {
        auto e = std::make_shared<TestElement>(
            recordOf("LevelElementDynamicSteelBox", x, floorY - 40, 40, 40), 40, 40, false);
        field->addObjectToWorld(e);
        return e;
    }

    // A tap at a design-space point, as the stage hands it to the physics world.
    void tap(float x, float y) {
        auto controller = std::dynamic_pointer_cast<PhysicsWorldController>(field->physicsWorldController());
        ASSERT_TRUE(controller);
        display::Touch t;
        t.set(display::TouchPhase::Began, {x, y}, {x, y}, {});
        controller->onTouchHandler({t}, world.get(), *world->space());
    }
    // A tap on the element's centre (the play field stands 170 units lower on the stage).
    template <class E>
    void tapOn(const std::shared_ptr<E>& e) {
        const auto b = e->getBounds(stage.get());
        tap(b.x + b.width / 2, b.y + b.height / 2);
    }

    int soundCount(const std::string& name) const {
        int n = 0;
        for (const auto& s : sounds) n += s == name;
        return n;
    }
    bool inSpace(const std::shared_ptr<physics::Body>& body) const {
        return body && world->space()->contains(*body);
    }

    // A view that records the effect requests as they go out (views hear them before the commands).
    void listen() {
        auto recorder = std::make_shared<gameplay_test::FakeElement>();
        recorder->setIsPhysicsObject(false);
        recorder->onNotification = [this](const INotification& n) {
            if (const auto* r = n.getBody().as<ExplosionRequest>(); r && n.getName() == "create_explosion")
                explosions.push_back(*r);
            if (const auto* r = n.getBody().as<AnimationRequest>(); r && n.getName() == "create_animation")
                animations.push_back(*r);
        };
        recorder->create(true, field.get());
    }

    std::vector<ExplosionRequest> explosions;
    std::vector<AnimationRequest> animations;
    std::vector<std::shared_ptr<StandInClip>> clips;

  private:
    GameElementsRepository::Templates definitions_;
};

// Steps of `step` that a delay takes until it is found at 0 or below.
inline int stepsFor(double delay, double step = 1.0 / 60) {
    int n = 1;
    for (double r = delay; r > 0; r -= step) ++n;
    return n;
}

}  // namespace mainroad_test
