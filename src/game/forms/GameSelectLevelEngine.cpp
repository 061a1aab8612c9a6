/*
 * Builds the level grid once, in the constructor, and then relays choices: an item's "select" sets
 * the current level and goes out again as the grid's own event. Items and their listeners are
 * stored side by side and given up together in dispose(). Without a current pack the grid stays
 * empty.
 */
#include "game/forms/GameSelectLevelEngine.h"

#include <nlohmann/json.hpp>

#include "game/forms/GameSelectLevelItem.h"
#include "game/games/GameEngine.h"
#include "tavril/depositary/VirtualDisplayObject.h"
#include "tavril/extensions/VelmoraTraceModule.h"

GameSelectLevelEngine::GameSelectLevelEngine(std::shared_ptr<platform::display::Sprite> container,
                                             std::shared_ptr<VirtualDisplayObject> templateRecord)
    : container_(std::move(container)), template_(std::move(templateRecord)) {
    auto& engine = GameEngine::instance();
    const PackStructure* pack = engine.getCurrentPack();
    if (!pack)
        return;
    for (std::uint32_t i = 0; i < pack->levels().size(); ++i) {
        const std::string name = "marker" + std::to_string(i);
        auto marker = template_ ? template_->getChildrenByName(name) : nullptr;
        if (!marker) {
            VelmoraTraceModule::instance().log(
                {"Error GameSelectLevelEngine: the template has no '" + name + "', the level is left out"});
            // A skipped level adds no item, so later ones move down: without "marker1", items_[1]
            // holds level 2. Choosing still works, as each item carries its own level index.
            continue;
        }
        auto item =
            GameSelectLevelItem::create(engine.current_pack(), i, container_, *marker, pack->levels()[i]);
        listeners_.push_back(
            item->addEventListener(GameSelectLevelItem::SELECT, [this](platform::display::Event& e) {
                auto* select = dynamic_cast<GameSelectLevelItem::SelectEvent*>(&e);
                if (!select)
                    return;
                // The level must be current before the event goes out, because a listener that
                // opens the level screen passes no index along.
                GameEngine::instance().setCurrent_level(select->index());
                dispatchEventWith(SELECT_LEVEL);
            }));
        items_.push_back(std::move(item));
    }
}

GameSelectLevelEngine::~GameSelectLevelEngine() {
    dispose();
}

void GameSelectLevelEngine::updateSelectLevels() {
    for (const auto& item : items_) item->update();
}

void GameSelectLevelEngine::dispose() {
    // Listeners go first, so no item can call back while the grid comes down. A second call finds
    // both lists empty, which lets the destructor follow an explicit dispose().
    listeners_.clear();
    for (const auto& item : items_) {
        item->removeFromParent(false);
        item->dispose();
    }
    items_.clear();
}
