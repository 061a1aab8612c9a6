/*
 * Reads a layout record by name and turns its children into view objects. Each child passes a skip
 * test and then goes to buildChild, which decides between a text field, a button and a class found
 * through Imports. For a composite, buildChild calls build again on the composite's own class
 * name, with a depth count that ends the recursion. Layouts and textures come from replaceable
 * sources, with the depositary as the default.
 */
#include "utils/ScreensRepository.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "controller/LevelElementController.h"
#include "model/ILevelElementModel.h"
#include "platform/display/MovieClip.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/depositary/VirtualDisplayObject.h"
#include "utils/ElementModelSource.h"
#include "utils/Imports.h"
#include "utils/ScreensManager.h"
#include "view/ButtonGame.h"
#include "view/CompositeView.h"
#include "view/GlobalTimer.h"
#include "view/TextFieldGame.h"

namespace {

bool has(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

void log(const std::string& message) {
    VelmoraGameFramework::instance().log({message});
}

bool skipped(const VirtualDisplayObject& record) {
    // Both tests are case-sensitive and match anywhere, so a name such as "instance12" is skipped,
    // and so is a class that merely contains "MovieClip".
    return has(record.name(), "instance") || has(record.className(), "MovieClip");
}

bool isTextField(const VirtualDisplayObject& record) {
    return record.type() == 2 || has(record.className(), "TextField");
}

// The class name without its "Asset" prefix and with the numbering of backgrounds dropped, and the
// package its name calls for.
struct QualifiedName {
    std::string shortName;
    std::string package;
};
// The checks run in order and a later one overwrites the package. "AssetLevelBackGround3" gives
// "LevelBackGround" in "view.backGrounds.", so numbered backgrounds share one class. A name that
// matches none keeps an empty package and is looked up by its bare short name.
QualifiedName qualify(const std::string& className) {
    QualifiedName q;
    q.shortName = className.rfind("Asset", 0) == 0 ? className.substr(5) : className;
    if (auto bg = q.shortName.find("BackGround"); bg != std::string::npos) {
        q.package = Imports::BACKGROUNDS;
        const std::size_t from = bg + std::string("BackGround").size();
        // The cast is needed because isdigit is undefined for negative char values. Only digits
        // directly after "BackGround" are dropped.
        std::size_t to = from;
        while (to < q.shortName.size() && std::isdigit(static_cast<unsigned char>(q.shortName[to]))) ++to;
        q.shortName.erase(from, to - from);
    }
    if (has(q.shortName, "LevelElement"))
        q.package = Imports::LEVEL_ELEMENTS;
    if (has(q.shortName, "Interface"))
        q.package = Imports::GAME_INTERFACE;
    return q;
}

float number(const VirtualDisplayObject& r, const char* key, double fallback) {
    return static_cast<float>(r.numberOr(key, fallback));
}

}  // namespace

void ScreensRepository::setSources(LayoutSource layouts, TextureSource textures) {
    layouts_ = std::move(layouts);
    textures_ = std::move(textures);
}

std::shared_ptr<VirtualDisplayObject> ScreensRepository::layout(const std::string& name) const {
    // An installed source replaces the depositary completely: its null is returned as it is, with
    // no second try there. The textures lookup treats an empty list the same way.
    if (layouts_)
        return layouts_(name);
    return VelmoraGameFrameworkDepositaryManager::instance().getVirtualDisplayObjectByName(name);
}

std::vector<std::shared_ptr<platform::display::Texture>> ScreensRepository::textures(
    const std::string& className) const {
    if (textures_)
        return textures_(className);
    return VelmoraGameFrameworkDepositaryManager::instance().getTextures(std::string("depositary_game"),
                                                                         className);
}

bool ScreensRepository::hasContent(const std::string& className) const {
    auto root = layout(className);
    if (!root)
        return false;
    // Applies only the skip test, so it needs no pictures or factories; a record that buildChild
    // would later drop still counts here.
    for (const auto& child : root->childrens()) {
        if (!skipped(*child))
            return true;
    }
    return false;
}

std::vector<std::shared_ptr<IViewObject>> ScreensRepository::getRasteredObject(const std::string& className) {
    return build(className, 0);
}

std::vector<std::shared_ptr<IViewObject>> ScreensRepository::build(const std::string& className, int depth) {
    std::vector<std::shared_ptr<IViewObject>> result;
    auto root = layout(className);
    if (!root)
        return result;
    for (const auto& child : root->childrens()) {
        if (skipped(*child))
            continue;
        // A null means the child could not be built. It is left out, so the result can be shorter
        // than the record's child list and indexes need not match.
        if (auto object = buildChild(*child, depth))
            result.push_back(std::move(object));
    }
    return result;
}

std::shared_ptr<IViewObject> ScreensRepository::buildChild(const VirtualDisplayObject& record, int depth) {
    const std::string name = record.name();
    const std::string className = record.className();
    const float x = number(record, "x", 0), y = number(record, "y", 0);

    // Tested before the name, so a text record whose name contains "button" is still a text field.
    if (isTextField(record)) {
        // A missing font name falls back to Verdana and a missing size to 12. The colour is held
        // at 0 or above because converting a negative double to an unsigned type is undefined.
        auto field = std::make_shared<TextFieldGame>(
            static_cast<int>(number(record, "w", 0)), static_cast<int>(number(record, "h", 0)), record.text(),
            record.fontName().empty() ? "Verdana" : record.fontName(), number(record, "fs", 12),
            static_cast<std::uint32_t>(std::max(0.0, record.numberOr("fc", 0))));
        field->setAutoScale(!record.fontAlign().empty());
        field->setName(name);
        field->setPosition(x, y);
        return field;
    }

    if (has(name, "button")) {
        auto pictures = textures(className);
        if (pictures.empty()) {
            log("Error. Level builder: no pictures for the button '" + name + "' of '" + className + "'");
            return nullptr;
        }
        auto button = std::make_shared<ButtonGame>(pictures[0]);
        button->setScaleWhenDown(0.95f);
        button->setName(name);
        button->setPosition(x, y);
        button->setScaleX(number(record, "sx", 1));
        button->setScaleY(number(record, "sy", 1));
        // The record stores degrees and the display object takes radians: 90 becomes about 1.571.
        button->setRotation(static_cast<float>(record.numberOr("r", 0) * std::numbers::pi / 180));
        return button;
    }

    // For example, "AssetInterfaceResultStar" is looked up as
    // "view.gameInterface.InterfaceResultStar".
    const QualifiedName q = qualify(className);
    auto factory = Imports::getClassByName(q.package + q.shortName);
    if (!factory) {
        log("Error. Level builder: no class '" + q.package + q.shortName + "' for '" + className + "'");
        return nullptr;
    }
    // Null when the class has no element definition. The factory is still called then, and the
    // null decides below where the position goes.
    auto model = ElementModelSource::getNewGameElementModelById(q.shortName);
    auto object = factory(model, std::make_shared<LevelElementController>());
    if (!object)
        return nullptr;
    object->setId(name);
    auto* view = dynamic_cast<ComponentView*>(object.get());
    // Keeps the full class name from the layout, not the shortened one, since pictures and
    // templates are looked up by the full name.
    if (view)
        view->setClassName(className);
    // The transform is stored in the record rather than applied to the object here; the rotation
    // is converted to radians as for buttons.
    if (model) {
        model->setScaleXcreated(record.numberOr("sx", 1));
        model->setScaleYcreated(record.numberOr("sy", 1));
        model->setWidthCreated(record.width());
        model->setHeightCreated(record.height());
        model->setPosition({x, y});
        model->setRotationCreated(record.numberOr("r", 0) * std::numbers::pi / 180);
    } else {
        object->display().setPosition(x, y);
    }

    if (has(q.shortName, "Composite")) {
        // A template that contains its own class would otherwise recurse without end. The
        // outermost layout is depth 0, so a composite met at depth 8 is returned without parts.
        if (depth >= MAX_DEPTH) {
            log("Error. Level builder: the composite templates nest too deep at '" + className + "'");
            return object;
        }
        auto* composite = dynamic_cast<CompositeView*>(object.get());
        for (auto& part : build(className, depth + 1)) {
            // buildChild gives a nested composite no clip, so a part still without content is
            // tried once more by its class name. When no pictures exist the part is added as it
            // is.
            if (!part->content()) {
                if (auto clip = ScreensManager::getInstance().getGameElementMCByName(part->className()))
                    part->setContent(clip);
            }
            if (composite)
                composite->add(std::move(part));
        }
        return object;
    }
    // A composite has no pictures of its own (its parts carry them), so only a plain element asks.
    auto pictures = textures(className);
    if (pictures.empty())
        log("Warning. Level builder: no pictures of '" + className + "'");
    else
        object->setContent(std::make_shared<platform::display::MovieClip>(std::move(pictures),
                                                                          GlobalTimer::nativeFrameRate()));
    return object;
}
