#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IController;
class IModel;
class IViewObject;

// The class registry: a qualified class name (a package prefix such as "view.levelElements." and the bare
// class name) to a factory that constructs the class with a model and a controller (either may be null).
// A factory only constructs: it neither creates nor registers the object.
//
// The gameplay core's own classes (pop-ups, menus, backgrounds, interface views) and every level element
// class, effect clip and blast clip (levelElementClasses) are in the table from the start. Adding a name
// again replaces its factory.
class Imports {
  public:
    using Factory =
        std::function<std::shared_ptr<IViewObject>(std::shared_ptr<IModel>, std::shared_ptr<IController>)>;

    static constexpr const char* LEVEL_ELEMENTS = "view.levelElements.";
    static constexpr const char* ANIMATIONS = "view.levelElements.animations.";
    static constexpr const char* EXPLOSIONS = "view.levelElements.explosions.";
    static constexpr const char* BACKGROUNDS = "view.backGrounds.";
    static constexpr const char* GAME_INTERFACE = "view.gameInterface.";
    static constexpr const char* POPUPS = "view.popUps.";
    static constexpr const char* UI = "view.ui.";

    Imports() = delete;

    static void add(const std::string& qualifiedName, Factory factory);
    // T constructed as T(model, controller) (casting to the types T takes is up to the factory given).
    template <class T>
    static void addClass(const std::string& qualifiedName) {
        add(qualifiedName,
            [](std::shared_ptr<IModel> m, std::shared_ptr<IController> c) -> std::shared_ptr<IViewObject> {
                return std::make_shared<T>(std::move(m), std::move(c));
            });
    }
    // T constructed without arguments.
    template <class T>
    static void addPlainClass(const std::string& qualifiedName) {
        add(qualifiedName,
            [](std::shared_ptr<IModel>, std::shared_ptr<IController>) -> std::shared_ptr<IViewObject> {
                return std::make_shared<T>();
            });
    }
    // The factory of the name, or null when the table has none.
    static Factory getClassByName(const std::string& qualifiedName);
    static std::vector<std::string> names();
};
