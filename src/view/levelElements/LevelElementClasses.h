#pragma once

#include <string>
#include <utility>
#include <vector>

#include "utils/Imports.h"

// Every level element class, effect clip and blast clip that the game defines, each with its qualified
// name (package prefix and bare class name), for the class registry. Each family of classes contributes
// its own list; the registry takes them all when it is first used.
using ClassEntries = std::vector<std::pair<std::string, Imports::Factory>>;

ClassEntries levelElementClasses();

// A registry entry for T, constructed as T(model, controller).
template <class T>
std::pair<std::string, Imports::Factory> elementClassEntry(const std::string& package,
                                                           const std::string& name) {
    return {package + name,
            [](std::shared_ptr<IModel> m, std::shared_ptr<IController> c) -> std::shared_ptr<IViewObject> {
                return std::make_shared<T>(std::move(m), std::move(c));
            }};
}

// A registry entry for T, constructed without arguments (effect clips).
template <class T>
std::pair<std::string, Imports::Factory> plainClassEntry(const std::string& package,
                                                         const std::string& name) {
    return {package + name,
            [](std::shared_ptr<IModel>, std::shared_ptr<IController>) -> std::shared_ptr<IViewObject> {
                return std::make_shared<T>();
            }};
}
