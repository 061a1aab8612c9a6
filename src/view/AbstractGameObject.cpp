/*
 * Runs the life cycle that game objects share: arrival on the stage leads to create(), which
 * prepares the picture and container and then registers with the facade, and destroy() hands the
 * object back to it. The picture is either set beforehand or fetched by class name, which falls
 * back to the demangled C++ type.
 */
#include "view/AbstractGameObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "controller/ApplicationFacade.h"
#include "platform/display/Event.h"
#include "platform/display/MovieClip.h"
#include "utils/ScreensManager.h"
#include "view/GlobalTimer.h"

namespace display = platform::display;

AbstractGameObject::AbstractGameObject()
    : appFacade(ApplicationFacade::getInstance()), contentFPS_(GlobalTimer::nativeFrameRate()) {
    onStage_ = addEventListener(display::Event::ADDED_TO_STAGE, [this](display::Event& e) {
        // Events whose target is another object, such as a child, must not create this one again.
        if (e.target() == this)
            onInit(e);
    });
}

AbstractGameObject::~AbstractGameObject() = default;

void AbstractGameObject::onInit(display::Event&) {
    create();
}

std::shared_ptr<IAppValue> AbstractGameObject::selfValue() {
    return std::dynamic_pointer_cast<IAppValue>(
        std::static_pointer_cast<AbstractGameObject>(shared_from_this()));
}

void AbstractGameObject::create(bool addToStage, display::Sprite* ownContainer) {
    createContent();
    if (!container_) {
        container_ = std::make_shared<display::Sprite>();
        addChild(container_);
    }
    if (needRegister_)
        appFacade.registerObject(selfValue(), addToStage, ownContainer);
}

void AbstractGameObject::destroy(bool removeFromStage) {
    appFacade.removeObject(selfValue(), removeFromStage);
}

void AbstractGameObject::createContent() {
    if (content_) {
        if (content_->parent() != this)
            addChild(content_);
        content_->setFps(GlobalTimer::nativeFrameRate());
        content_->stop();
        return;
    }
    if (!needGetContent_)
        return;
    auto clip = ScreensManager::getInstance().getGameElementMCByName(gameClassName());
    if (!clip)
        return;
    content_ = std::move(clip);
    // The clip is now set, so the second pass takes the branch above and the recursion stops
    // there.
    createContent();
}

std::string AbstractGameObject::ownClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails the raw type name is used; the buffer comes from malloc, hence the free
    // below, which also accepts null.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Template arguments go first because they may hold "::" themselves: "a::Box<b::Item>" becomes
    // "a::Box", then "Box".
    if (auto lt = name.find('<'); lt != std::string::npos)
        name.erase(lt);
    if (auto colon = name.rfind("::"); colon != std::string::npos)
        name.erase(0, colon + 2);
    return name;
}
