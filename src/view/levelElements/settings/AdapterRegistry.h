#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "view/levelElements/settings/AdapterLevelElement.h"

class LevelElement;

// The behaviour adapters by class name. An element class asks for its adapter by name when it is
// created; a name that no adapter family has registered gives null, and the element then plays without
// behaviour (logged once per name).
class AdapterRegistry {
  public:
    using Factory = std::function<std::shared_ptr<AdapterLevelElement>(const std::shared_ptr<LevelElement>&)>;
    using Entries = std::vector<std::pair<std::string, Factory>>;

    AdapterRegistry() = delete;

    // Makes the adapter of the name for the element (registered with the bus), or null.
    static std::shared_ptr<AdapterLevelElement> make(const std::string& name,
                                                     const std::shared_ptr<LevelElement>& element);
    static bool has(const std::string& name);
    // Adds or replaces a factory (tests use it for stand-ins).
    static void add(const std::string& name, Factory factory);

    template <class T>
    static std::pair<std::string, Factory> entry(const std::string& name) {
        return {name, [](const std::shared_ptr<LevelElement>& e) -> std::shared_ptr<AdapterLevelElement> {
                    return AdapterLevelElement::make<T>(e);
                }};
    }
};

// Every adapter family's entries; the registry takes them when it is first used.
AdapterRegistry::Entries adapterClasses();
