/*
 * Keeps one table from behaviour name to factory, which making, testing and adding all share. It
 * is filled from adapterClasses() on first use, and a later entry of the same name replaces an
 * earlier one.
 */
#include "view/levelElements/settings/AdapterRegistry.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "tavril/VelmoraGameFramework.h"

namespace {

std::map<std::string, AdapterRegistry::Factory>& table() {
    // A function-local static is built at the first call, so the table does not depend on the
    // order in which other files' statics are set up.
    static std::map<std::string, AdapterRegistry::Factory> t = [] {
        std::map<std::string, AdapterRegistry::Factory> all;
        for (auto& [name, factory] : adapterClasses()) all[name] = std::move(factory);
        return all;
    }();
    return t;
}

}  // namespace

std::shared_ptr<AdapterLevelElement> AdapterRegistry::make(const std::string& name,
                                                           const std::shared_ptr<LevelElement>& element) {
    auto it = table().find(name);
    if (it == table().end() || !it->second) {
        // An empty factory is treated like an unknown name.
        static std::set<std::string> reported;
        if (reported.insert(name).second)
            VelmoraGameFramework::instance().log(
                {"Warning. AdapterRegistry: no behaviour '" + name + "'; the element plays without it"});
        return nullptr;
    }
    return element ? it->second(element) : nullptr;
}

bool AdapterRegistry::has(const std::string& name) {
    auto it = table().find(name);
    return it != table().end() && it->second;
}

void AdapterRegistry::add(const std::string& name, Factory factory) {
    table()[name] = std::move(factory);
}
