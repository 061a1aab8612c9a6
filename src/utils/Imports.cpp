/*
 * Maps qualified class names to factories in one table that is filled on first use and shared by
 * registration, lookup and listing. The built-in entries wrap a constructor call taking the model
 * and the controller, and the level element classes are merged in after them. Later additions
 * write to the same table, so a lookup gives whatever was registered last under the name.
 */
#include "utils/Imports.h"

#include <map>

#include "view/backGrounds/LevelBackGround.h"
#include "view/backGrounds/PopUpDefaultBackGround.h"
#include "view/backGrounds/PopUpHelpBackGround.h"
#include "view/gameInterface/InterfaceHelpPictures.h"
#include "view/gameInterface/InterfaceResultStar.h"
#include "view/levelElements/LevelElementClasses.h"
#include "view/popUps/PopUpChooseHouse.h"
#include "view/popUps/PopUpFail.h"
#include "view/popUps/PopUpHelp.h"
#include "view/popUps/PopUpWin.h"
#include "view/ui/MenuGame.h"

namespace {

// A function-local static, so code that registers a class during static initialization still finds
// the built-in entries already there and can replace them.
std::map<std::string, Imports::Factory>& table() {
    static std::map<std::string, Imports::Factory> t = [] {
        std::map<std::string, Imports::Factory> core;
        // The tag carries only a type: type_identity<PopUpWin> makes T PopUpWin without
        // constructing one, and the returned lambda builds a new T at each call.
        auto make = [](auto tag) -> Imports::Factory {
            using T = typename decltype(tag)::type;
            return [](std::shared_ptr<IModel> m,
                      std::shared_ptr<IController> c) -> std::shared_ptr<IViewObject> {
                return std::make_shared<T>(std::move(m), std::move(c));
            };
        };
        core[std::string(Imports::BACKGROUNDS) + "LevelBackGround"] =
            make(std::type_identity<LevelBackGround>{});
        core[std::string(Imports::BACKGROUNDS) + "PopUpDefaultBackGround"] =
            make(std::type_identity<PopUpDefaultBackGround>{});
        core[std::string(Imports::BACKGROUNDS) + "PopUpHelpBackGround"] =
            make(std::type_identity<PopUpHelpBackGround>{});
        core[std::string(Imports::GAME_INTERFACE) + "InterfaceHelpPictures"] =
            make(std::type_identity<InterfaceHelpPictures>{});
        core[std::string(Imports::GAME_INTERFACE) + "InterfaceResultStar"] =
            make(std::type_identity<InterfaceResultStar>{});
        core[std::string(Imports::POPUPS) + "PopUpHelp"] = make(std::type_identity<PopUpHelp>{});
        core[std::string(Imports::POPUPS) + "PopUpChooseHouse"] =
            make(std::type_identity<PopUpChooseHouse>{});
        core[std::string(Imports::POPUPS) + "PopUpWin"] = make(std::type_identity<PopUpWin>{});
        core[std::string(Imports::POPUPS) + "PopUpFail"] = make(std::type_identity<PopUpFail>{});
        core[std::string(Imports::UI) + "MenuGame"] = make(std::type_identity<MenuGame>{});
        // Merged last, so a name also set above would take the factory given here.
        for (auto& [name, factory] : levelElementClasses()) core[name] = std::move(factory);
        return core;
    }();
    return t;
}

}  // namespace

void Imports::add(const std::string& qualifiedName, Factory factory) {
    table()[qualifiedName] = std::move(factory);
}

Imports::Factory Imports::getClassByName(const std::string& qualifiedName) {
    auto it = table().find(qualifiedName);
    // Uses find rather than operator[], so asking for an unknown name leaves no empty entry
    // behind. The caller gets a copy, which a later add does not change.
    return it == table().end() ? nullptr : it->second;
}

std::vector<std::string> Imports::names() {
    std::vector<std::string> out;
    for (const auto& [name, factory] : table()) {
        // A null factory given to add stays in the table as an entry but is not listed. The names
        // come out in the map's sorted order.
        if (factory)
            out.push_back(name);
    }
    return out;
}
