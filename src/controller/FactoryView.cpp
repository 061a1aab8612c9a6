#include "controller/FactoryView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <type_traits>

#include "controller/ApplicationFacade.h"
#include "controller/FactoryCenter.h"
#include "model/GameEvents.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Space.h"
#include "tavril/VelmoraEnvironment.h"
#include "view/AbstractGameObject.h"
#include "view/CompositeView.h"
#include "view/GameArea.h"
#include "view/GlobalTimer.h"
#include "view/ILevelElement.h"
#include "view/IViewObject.h"
#include "view/levelElements/LevelElement.h"
#include "view/particles/GameParticle.h"

namespace {

bool hasWord(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The `isSafeBlown` value of an object's params: 0 when it is missing.
double safeBlown(const AbstractGameObject& object) {
    static const std::string key = "isSafeBlown";
    const auto& params = object.params();
    if (params.empty())
        return 0;
    auto it = params.find(key);
    if (it == object.params().end())
        return 0;
    return it->second.numberOr(0);
}

}  // namespace

void FactoryView::addNewObject(std::shared_ptr<IAppValue> obj, platform::display::Sprite* container) {
    auto view = std::dynamic_pointer_cast<IViewObject>(obj);
    if (!view || contains(obj.get()))
        return;
    kinds_.push_back(kindsOf(*obj));
    append(obj);
    if (container)
        container->addChild(view->display().shared_from_this());
}

void FactoryView::removeObject(const std::shared_ptr<IAppValue>& obj, bool removeFromStage) {
    std::size_t index = indexOf(obj.get());
    if (index != std::string::npos) {
        auto keep = arrObjects_[index];
        front_.keepUntilDeliveryEnds(keep);
        if (removeFromStage) {
            cleanPhysicsBodiesInObject(*keep);
            if (auto view = std::dynamic_pointer_cast<IViewObject>(keep)) {
                view->removeFromParent(true);
                view->setIsDead(true);
            }
        }
        // The clean-up and the removal's listeners may have changed the list.
        erase(keep);
        if (isSafeOutOfStage(*keep))
            announce(GameEvents::LEVEL_DEFEATED);
    }
    if (hasSafeList_ && safeCount() > 0 && !isBombElementExists())
        announce(GameEvents::LEVEL_DEFEATED);
}

void FactoryView::removeObjectById(const std::string& id, bool removeFromStage) {
    if (id.empty())
        return;
    for (std::size_t i = 0; i < arrObjects_.size(); ++i) {
        auto view = std::dynamic_pointer_cast<IViewObject>(arrObjects_[i]);
        if (!view || view->id() != id)
            continue;
        auto keep = arrObjects_[i];
        front_.keepUntilDeliveryEnds(keep);
        if (removeFromStage) {
            view->removeFromParent(true);
            view->setIsDead(true);
        }
        erase(keep);
        return;
    }
}

void FactoryView::sendNotification(const std::string& name, const NotificationBody& body) {
    deliver(Notification(name, body));
}

void FactoryView::setElementState(bool enabled) {
    auto views = arrObjects_;
    for (const auto& v : views) {
        if (auto view = std::dynamic_pointer_cast<IViewObject>(v))
            view->setEnabledElement(enabled);
    }
}

void FactoryView::removeAllNonPhysicsObjects() {
    auto gameArea = appFacade_.gameArea();
    const IAppValue* field = gameArea ? static_cast<const IAppValue*>(gameArea.get()) : nullptr;
    const IAppValue* world = nullptr;
    if (gameArea && gameArea->physicsWorldView())
        world = static_cast<const IAppValue*>(gameArea->physicsWorldView().get());
    std::size_t i = 0;
    while (i < arrObjects_.size()) {
        auto entry = arrObjects_[i];
        auto view = std::dynamic_pointer_cast<IViewObject>(entry);
        if (!view || entry.get() == field || entry.get() == world || view->isPhysicsObject()) {
            ++i;
            continue;
        }
        front_.keepUntilDeliveryEnds(entry);
        view->removeFromParent(true);
        view->setIsDead(true);
        erase(entry);
        // Step back: the next view has moved into this place (or a listener changed the list).
        i = std::min(i, arrObjects_.size());
    }
}

void FactoryView::clearAllJoints() {
    auto views = arrObjects_;
    for (const auto& v : views) cleanPhysicsBodiesInObject(*v);
}

void FactoryView::cleanPhysicsBodiesInObject(IAppValue& obj) {
    auto* element = dynamic_cast<ILevelElement*>(&obj);
    if (!element || element->arrBodies().empty())
        return;
    const auto bodies = element->arrBodies();
    for (const auto& body : bodies) {
        for (const auto* list : {&element->arrAngleJoinsWithRatio(), &element->arrWeldJoints(),
                                 &element->arrPivotJoints(), &element->arrDistanceJoints()}) {
            const auto joints = *list;
            for (const auto& joint : joints) {
                if (!joint)
                    continue;
                joint->setEnabled(false);
                if (auto* space = joint->space())
                    space->remove(joint);
            }
        }
        if (element->removePhBodyAfterRemovedJoints())
            appFacade_.sendNotification("remove_physics_body", body);
    }
}

FactoryView::Kinds FactoryView::kindsOf(IAppValue& entry) {
    Kinds kinds;
    kinds.element = dynamic_cast<ILevelElement*>(&entry);
    kinds.object = dynamic_cast<AbstractGameObject*>(&entry);
    kinds.view = dynamic_cast<IViewObject*>(&entry);
    kinds.particle = dynamic_cast<GameParticle*>(&entry);
    kinds.levelElement = dynamic_cast<LevelElement*>(&entry);
    if (kinds.object) {
        const std::string name = lower(kinds.object->gameClassName());
        kinds.explosiveClass = hasWord(name, "bomb") || hasWord(name, "firerocket") || hasWord(name, "mine");
    }
    return kinds;
}

void FactoryView::erase(const std::shared_ptr<IAppValue>& entry) {
    const std::size_t index = indexOf(entry.get());
    if (index >= arrObjects_.size())
        return;
    eraseAt(index);
    kinds_.erase(kinds_.begin() + static_cast<std::ptrdiff_t>(index));
}

void FactoryView::updateObjects() {
    FactoryCenter::DeliveryScope scope(front_);
    for (std::size_t i = 0; i < arrObjects_.size(); ++i) {
        if (!kinds_[i].element && !kinds_[i].particle)
            continue;
        const Update need = kinds_[i].element ? updateNeeded(kinds_[i]) : Update::Full;
        if (need == Update::None)
            continue;
        // Copies: the update may register or remove views, which changes the list and the table.
        const Kinds kinds = kinds_[i];
        std::shared_ptr<IAppValue> entry = arrObjects_[i];
        if (!entry)
            continue;
        if (kinds.element && need == Update::Full)
            updateLevelElement(entry, kinds, i);
        else if (kinds.element)
            judgeOutOfStage(entry, kinds, i);
        else if (kinds.particle)
            updateParticle(entry, *kinds.particle);
    }
    if (!hasSafeList_)
        findSafeObjects();
}

template <typename Element>
FactoryView::Update FactoryView::updateNeeded(const Kinds& kinds, const Element& element) const {
    if ((hasSafeList_ && !kinds.object->params().empty() && safeBlown(*kinds.object) == 1) ||
        element.playContent() || (element.frameEnd() > 0 && element.frame() >= element.frameEnd()))
        return Update::Full;
    const platform::display::DisplayObject* display = nullptr;
    bool dead = false;
    if constexpr (std::is_same_v<Element, LevelElement>) {
        display = &element;
        dead = element.isDead();
    } else {
        display = &kinds.view->display();
        dead = kinds.view->isDead();
    }
    if (dead || !element.needRemoveIfOutOfStage())
        return Update::None;
    float width = 768, height = 1364;
    if (const auto* stage = display->stage()) {
        width = stage->stageWidth();
        height = stage->stageHeight();
    }
    const bool unchanged = display->x() == kinds.insideX && display->y() == kinds.insideY &&
                           width == kinds.insideWidth && height == kinds.insideHeight;
    return unchanged ? Update::None : Update::OutOfStage;
}

FactoryView::Update FactoryView::updateNeeded(const Kinds& kinds) const {
    if (!kinds.object || !kinds.view)
        return Update::None;
    if (kinds.levelElement)
        return updateNeeded(kinds, *kinds.levelElement);
    return updateNeeded(kinds, static_cast<const ILevelElement&>(*kinds.element));
}

void FactoryView::updateLevelElement(const std::shared_ptr<IAppValue>& entry, const Kinds& kinds,
                                     std::size_t index) {
    auto* object = kinds.object;
    auto* view = kinds.view;
    if (!object || !view)
        return;
    ILevelElement& element = *kinds.element;

    if (hasSafeList_ && safeBlown(*object) == 1) {
        auto it = std::find_if(arrSafes_.begin(), arrSafes_.end(),
                               [&](const std::weak_ptr<IAppValue>& s) { return s.lock() == entry; });
        if (it != arrSafes_.end())
            arrSafes_.erase(it);
        if (arrSafes_.empty())
            announce(GameEvents::SAFE_IS_BLOWN);
    }

    if (element.playContent()) {
        if (element.playFromRandomFrame()) {
            const auto& random = VelmoraEnvironment::current().random;
            double u = random ? random() : 0;
            element.setFrame(static_cast<int>(std::floor(u * element.frameEnd())));
            element.setPlayFromRandomFrame(false);
        }
        const double rate = object->contentFPS() / GlobalTimer::nativeFrameRate();
        if (rate < 1) {
            object->setFrameStep(object->frameStep() + rate);
            if (object->frameStep() >= 1) {
                object->setFrameStep(0);
                element.setFrame(element.frame() + 1);
            }
        } else {
            element.setFrame(element.frame() + 1);
        }
    }

    // A counter at or past the end counts as the end, so a picture whose counter was set beyond it still
    // ends instead of counting for ever.
    if (element.frameEnd() > 0 && element.frame() >= element.frameEnd() && view->content()) {
        if (element.removeOnEndContentFrame()) {
            view->destroy(true);
            return;
        }
        object->setFrameStep(0);
        if (element.stopOnEndContentFrame()) {
            element.setPlayContent(false);
            element.setFrame(std::max(0, view->content()->numFrames() - 1));
        } else {
            element.setFrame(element.frameStart());
        }
    }

    judgeOutOfStage(entry, kinds, index);
}

void FactoryView::judgeOutOfStage(const std::shared_ptr<IAppValue>& entry, const Kinds& kinds,
                                  std::size_t index) {
    IViewObject& view = *kinds.view;
    ILevelElement& element = *kinds.element;
    bool inside = false;
    if (!view.isDead() && isLevelElementOutOfStage(element, view, &inside)) {
        view.destroy(true);
        if (auto root = element.compositeRoot()) {
            auto self = std::dynamic_pointer_cast<IViewObject>(entry);
            root->remove(self, false);
            if (root->getAllChildren().empty())
                root->destroy(true);
        }
    } else if (inside && index < arrObjects_.size() && arrObjects_[index] == entry) {
        // Kept for the next ticks, unless the update moved this entry in the list.
        const StageSize size = stageSizeOf(view);
        Kinds& kept = kinds_[index];
        kept.insideX = view.display().x();
        kept.insideY = view.display().y();
        kept.insideWidth = size.width;
        kept.insideHeight = size.height;
    }
}

void FactoryView::updateParticle(const std::shared_ptr<IAppValue>& entry, GameParticle& particle) {
    particle.setOnTargetAndcorrectDirection();
    if (!particle.isEmitting() && particle.numParticles() == 0) {
        particle.leaveJuggler();
        removeObject(entry, true);
    }
}

FactoryView::StageSize FactoryView::stageSizeOf(IViewObject& view) {
    if (auto* stage = view.display().stage())
        return {stage->stageWidth(), stage->stageHeight()};
    return {768, 1364};
}

bool FactoryView::isLevelElementOutOfStage(ILevelElement& element, IViewObject& view, bool* inside) const {
    if (!element.needRemoveIfOutOfStage())
        return false;
    const auto [width, height] = stageSizeOf(view);
    const float x = view.display().x(), y = view.display().y();
    const bool beyondRight = x > width + OUT_OF_STAGE_MARGIN, beyondLeft = x < -OUT_OF_STAGE_MARGIN;
    const bool beyondBot = y > height + OUT_OF_STAGE_MARGIN, beyondTop = y < -OUT_OF_STAGE_MARGIN;
    // Nearly every element is inside on nearly every tick: the names are read only for one beyond a side.
    if (!beyondRight && !beyondLeft && !beyondBot && !beyondTop) {
        if (inside)
            *inside = true;
        return false;
    }
    bool top = false, bot = false, left = false, right = false;
    auto exempt = [&](const std::string& id) {
        top = top || hasWord(id, "notCheckTop");
        bot = bot || hasWord(id, "notCheckBot");
        left = left || hasWord(id, "notCheckLeft");
        right = right || hasWord(id, "notCheckRight");
    };
    if (!view.id().empty()) {
        exempt(view.id());
        if (auto root = element.compositeRoot())
            exempt(root->id());
    }
    return (!right && beyondRight) || (!left && beyondLeft) || (!bot && beyondBot) || (!top && beyondTop);
}

bool FactoryView::isSafeOutOfStage(IAppValue& obj) const {
    if (!dynamic_cast<ILevelElement*>(&obj))
        return false;
    auto* object = dynamic_cast<AbstractGameObject*>(&obj);
    return object && hasWord(object->gameClassName(), "Safe") && safeBlown(*object) == 0;
}

bool FactoryView::isBombElementExists() const {
    // Asked after every removal (a rope's fade removes hundreds of pieces in one tick): the registered
    // views' kinds are looked up, not cast or named again.
    for (const auto& kinds : kinds_) {
        if (!kinds.element || !kinds.object)
            continue;
        if (kinds.explosiveClass || kinds.element->explActiveted())
            return true;
    }
    return false;
}

void FactoryView::findSafeObjects() {
    arrSafes_.clear();
    for (const auto& entry : arrObjects_) {
        auto* object = dynamic_cast<AbstractGameObject*>(entry.get());
        if (!dynamic_cast<ILevelElement*>(entry.get()) || !object ||
            !hasWord(object->gameClassName(), "Safe"))
            continue;
        bool listed = std::any_of(arrSafes_.begin(), arrSafes_.end(),
                                  [&](const std::weak_ptr<IAppValue>& s) { return s.lock() == entry; });
        if (!listed)
            arrSafes_.push_back(entry);
    }
    hasSafeList_ = true;
}

void FactoryView::resetSafeList() {
    arrSafes_.clear();
    hasSafeList_ = false;
}

std::size_t FactoryView::safeCount() const {
    return static_cast<std::size_t>(
        std::count_if(arrSafes_.begin(), arrSafes_.end(), [](const auto& s) { return !s.expired(); }));
}

void FactoryView::announce(const char* type) {
    GameEvents event(type);
    front_.dispatchEvent(event);
}
