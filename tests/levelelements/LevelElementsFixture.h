#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/GameplayFixture.h"
#include "view/levelElements/LevelElement.h"
#include "view/levelElements/settings/AdapterLevelElement.h"
#include "view/levelElements/settings/AdapterRegistry.h"

namespace levelelements_test {

// A behaviour that only records that it was made, standing in for the adapters built elsewhere.
class StandInAdapter : public AdapterLevelElement {
  public:
    StandInAdapter(const std::shared_ptr<LevelElement>& element, std::string name)
        : AdapterLevelElement(element), name(std::move(name)) {}
    using AdapterLevelElement::levelElement;
    std::string name;
};

// A running play field (with the fake physics world, which creates what it is given) whose adapter
// registry makes stand-ins for the removable and world-joint behaviours, recording every request.
class LevelElementsFixture : public gameplay_test::GameplayFixture {
  public:
    void SetUp() override {
        GameplayFixture::SetUp();
        for (const char* name : {"AdapterLevelElementRemovable", "AdapterLevelElementWorldJoint"}) {
            const std::string adapter = name;
            AdapterRegistry::add(adapter, [this, adapter](const std::shared_ptr<LevelElement>& e) {
                asks.emplace_back(adapter, e.get());
                return AdapterLevelElement::make<StandInAdapter>(e, adapter);
            });
        }
        startField();
    }
    void TearDown() override {
        // The registry outlives the fixture: leave stand-ins that no longer record.
        for (const char* name : {"AdapterLevelElementRemovable", "AdapterLevelElementWorldJoint"}) {
            const std::string adapter = name;
            AdapterRegistry::add(adapter, [adapter](const std::shared_ptr<LevelElement>& e) {
                return AdapterLevelElement::make<StandInAdapter>(e, adapter);
            });
        }
        GameplayFixture::TearDown();
    }

    // Builds the class by its qualified name with a record, as the level builder does, and puts it into
    // the physics world, which creates it.
    std::shared_ptr<LevelElement> build(const std::string& name, bool withRecord = true) {
        auto factory = Imports::getClassByName(std::string(Imports::LEVEL_ELEMENTS) + name);
        if (!factory)
            return nullptr;
        std::shared_ptr<IModel> record;
        if (withRecord)
            record = std::make_shared<gameplay_test::FakeElementModel>();
        auto element = std::dynamic_pointer_cast<LevelElement>(factory(record, nullptr));
        if (element)
            field->addObjectToWorld(element);
        return element;
    }

    std::vector<std::pair<std::string, const LevelElement*>> asks;  // adapter name, element
};

}  // namespace levelelements_test
