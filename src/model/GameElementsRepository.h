#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tavril/VelmoraSingleton.h"

namespace pugi {
class xml_document;
}
class ILevelElementModel;
class LevelElementModel;

// The element definitions: one record template per element class, read from the GameElements XML
// (XMLassets) when the single instance is made, and a fresh copy of a template for every element made.
//
// Reading: every child element of the root "gameElements" is one record, in document order. The first
// record of a class name wins; a later one is dropped whole. A record without a usable class name is
// skipped. Missing tags give the defaults (static, no form, false flags, 0, empty texts, expDist NaN, no
// groups). Every problem is logged as a "Warning" or "Error" line; nothing is fatal.
class GameElementsRepository : public VelmoraSingleton<GameElementsRepository> {
  public:
    using Templates = std::map<std::string, std::shared_ptr<const LevelElementModel>>;

    explicit GameElementsRepository(Token);
    static GameElementsRepository& getInstance() { return instance(); }

    // A new record that has copied the template of this class name (without the "Asset" prefix), or null
    // with a log line when there is none.
    std::shared_ptr<ILevelElementModel> getNewGameElementModelById(const std::string& id) const;
    // The class names that have a definition, in name order.
    std::vector<std::string> definitionNames() const;

    // Parses a GameElements document into templates.
    static Templates read(const pugi::xml_document& document);
    // Makes the level builder and the run-time element command take their records from here.
    static void installSource();

  private:
    Templates templates_;
};
