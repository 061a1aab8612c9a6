#pragma once

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>

#include "model/GameElementsRepository.h"
#include "model/LevelElementModel.h"
#include "physicsworld/PhysicsWorldFixture.h"
#include "platform/display/TouchEvent.h"
#include "utils/Imports.h"
#include "view/levelElements/settings/AdapterRegistry.h"

namespace special_test {

using namespace physics_test;

// The physics world with the shipped element definitions, element classes made by name and stand-in
// adapters that count what reaches them.
class SpecialElementsFixture : public PhysicsWorldFixture {
  public:
    void SetUp() override {
        PhysicsWorldFixture::SetUp();
        ElementModelSource::install(
            nullptr,
            [](const std::string& name) -> std::shared_ptr<ILevelElementModel> { return definition(name); });
        for (const char* clip : {"AssetBombFire", "AssetRocketFire", "AssetSmallRocketFire"})
            pictures[clip] = 8;
    }

    // A fresh copy of the shipped definition of the class, or null.
    static std::shared_ptr<LevelElementModel> definition(const std::string& name) {
        static const GameElementsRepository::Templates templates = [] {
            pugi::xml_document doc;
            doc.load_file((std::string(TB_SOURCE_DIR) + "/assets/data/GameElements.xml").c_str());
            return GameElementsRepository::read(doc);
        }();
        auto it = templates.find(name);
        if (it == templates.end())
            return nullptr;
        auto copy = std::make_shared<LevelElementModel>();
        copy->copy(it->second.get());
        return copy;
    }

    // Makes the class by name from its definition with a w x h picture of `frames` frames, placed by its
    // record at (x, y) turned by `degrees`, and embodies it as the level builder does.
    std::shared_ptr<LevelElement> make(const std::string& name, double w, double h, double x = 300,
                                       double y = 300, double degrees = 0, const std::string& id = {},
                                       int frames = 1) {
        auto factory = Imports::getClassByName(std::string(Imports::LEVEL_ELEMENTS) + name);
        EXPECT_TRUE(factory) << name;
        if (!factory)
            return nullptr;
        auto record = definition(name);
        EXPECT_TRUE(record) << name;
        if (!record)
            return nullptr;
        record->setWidthCreated(w);
        record->setHeightCreated(h);
        record->setPosition({static_cast<float>(x), static_cast<float>(y)});
        record->setRotationCreated(degrees * kPi / 180);
        auto element = std::dynamic_pointer_cast<LevelElement>(factory(record, nullptr));
        EXPECT_TRUE(element) << name;
        if (!element)
            return nullptr;
        std::vector<std::shared_ptr<display::Texture>> tex;
        for (int i = 0; i < frames; ++i)
            tex.push_back(display_test::solidTexture(static_cast<int>(w), static_cast<int>(h)));
        element->setContent(std::make_shared<display::MovieClip>(tex));
        element->setId(id);
        field->addObjectToWorld(element);
        return element;
    }

    // Registers a counting stand-in under the adapter's name (for the rest of the run: the registry
    // cannot forget a name); the one made last is standIn(name).
    static void standIn(const std::string& name) {
        AdapterRegistry::add(
            name, [name](const std::shared_ptr<LevelElement>& e) -> std::shared_ptr<AdapterLevelElement> {
                auto adapter = AdapterLevelElement::make<CountingAdapter>(e);
                made()[name] = adapter;
                return adapter;
            });
    }
    static std::shared_ptr<CountingAdapter> lastStandIn(const std::string& name) {
        return made()[name].lock();
    }
    static std::shared_ptr<CountingAdapter> counting(const std::shared_ptr<LevelElement>& e) {
        return e ? std::dynamic_pointer_cast<CountingAdapter>(e->adapter()) : nullptr;
    }

    // A single touch starting at the point in space coordinates.
    void touch(float x, float y) {
        auto controller = std::dynamic_pointer_cast<PhysicsWorldController>(field->physicsWorldController());
        ASSERT_TRUE(controller);
        display::Touch t;
        t.set(display::TouchPhase::Began, {x, y}, {x, y}, {});
        controller->onTouchHandler({t}, world.get(), *world->space());
    }
    // Touches the centre of the element's main body.
    void touch(const std::shared_ptr<LevelElement>& e) {
        ASSERT_FALSE(e->arrBodies().empty());
        const auto p = e->arrBodies().front()->position();
        touch(static_cast<float>(p.x), static_cast<float>(p.y));
    }

  private:
    static std::map<std::string, std::weak_ptr<CountingAdapter>>& made() {
        static std::map<std::string, std::weak_ptr<CountingAdapter>> m;
        return m;
    }
};

}  // namespace special_test
