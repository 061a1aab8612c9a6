/*
 * Keeps the registered views with a Kinds record per slot, so that the per-tick update needs no
 * casts or class name searches. Each tick plays the elements' frames, destroys those that have
 * left the stage and removes finished particles. The first tick after a reset ends by listing the
 * safes; from then on, blown safes leave that list, and removals check whether any explosive is
 * left. The results go out as events through the front. kinds_ must stay parallel to the base's
 * slots, which is why filing, emptying and closing up each have a counterpart here.
 */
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
    // Static, so that the key is not built again for each element on each tick.
    static const std::string key = "isSafeBlown";
    const auto& params = object.params();
    if (params.empty())
        return 0;
    auto it = params.find(key);
    if (it == object.params().end())
        return 0;
    return it->second.numberOr(0);
}

// The picture an element is judged by and whether its view is dead: one of the game's own elements is
// read directly, any other through its view.
struct Shown {
    const platform::display::DisplayObject* display;
    bool dead;
};
// The branch is picked at compile time, so each one only has to compile for its own element type.
template <typename Element>
Shown shownOf(const Element& element, IViewObject& view) {
    if constexpr (std::is_same_v<Element, LevelElement>)
        return {&element, element.isDead()};
    else
        return {&view.display(), view.isDead()};
}

}  // namespace

// Unlike the model and controller registries, this one refuses duplicates, and it silently ignores
// objects that are not views.
void FactoryView::addNewObject(std::shared_ptr<IAppValue> obj, platform::display::Sprite* container) {
    auto* view = obj ? dynamic_cast<IViewObject*>(obj.get()) : nullptr;
    if (!view || contains(obj.get()))
        return;
    const Kinds kinds = kindsOf(*obj);
    // This is the slot append is about to give the entry. The Kinds record is pushed first, so the
    // slot has its record as soon as it is filled.
    const auto slot = static_cast<std::uint32_t>(slotCount());
    kinds_.push_back(kinds);
    if (kinds.element || kinds.particle)
        updated_.push_back(slot);
    // The condition must match the one in slotErased, or the count would drift and
    // isBombElementExists would answer wrongly.
    if (kinds.element && kinds.object && kinds.explosiveClass)
        ++explosives_;
    append(obj);
    if (container)
        container->addChild(view->display().shared_from_this());
}

void FactoryView::removeObject(const std::shared_ptr<IAppValue>& obj, bool removeFromStage) {
    const std::size_t slot = indexOf(obj.get());
    if (slot != npos) {
        // Holds the object to the end of this call, since its params are still read after it has
        // left the list.
        auto keep = slots_[slot];
        // Copied: the kinds go with the slot.
        const Kinds kinds = kinds_[slot];
        front_.keepUntilDeliveryEnds(keep);
        if (removeFromStage) {
            // Joints are released while the element is still registered and on its parent;
            // kinds.element is null for a plain view, which the clean-up ignores.
            cleanPhysicsBodiesInObject(kinds.element);
            kinds.view->removeFromParent(true);
            kinds.view->setIsDead(true);
        }
        // The clean-up and the removal's listeners may have changed the list.
        erase(keep);
        // A safe that goes while its isSafeBlown is 0 loses the level, whatever explosives remain.
        if (isSafeOutOfStage(kinds))
            announce(GameEvents::LEVEL_DEFEATED);
    }
    // Checked even when obj was not registered. Removing the last explosive while a listed safe
    // still exists loses the level, unless some element has a burning fuse. Before the safes are
    // listed nothing is judged, so a level being set up cannot be lost here.
    if (hasSafeList_ && safeCount() > 0 && !isBombElementExists())
        announce(GameEvents::LEVEL_DEFEATED);
}

// Removes the first view with this id only. Unlike removeObject it releases no joints and does not
// judge defeat itself.
void FactoryView::removeObjectById(const std::string& id, bool removeFromStage) {
    if (id.empty())
        return;
    for (std::size_t slot = 0; slot < slotCount(); ++slot) {
        // An emptied slot has a cleared Kinds record, so its view is null and it is skipped.
        IViewObject* view = kinds_[slot].view;
        if (!view || view->id() != id)
            continue;
        auto keep = slots_[slot];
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
    // The views as they are now, each kept alive: a view may remove others.
    std::vector<std::pair<std::shared_ptr<IAppValue>, IViewObject*>> views;
    for (std::size_t slot = 0; slot < slotCount(); ++slot) {
        if (slots_[slot])
            views.emplace_back(slots_[slot], kinds_[slot].view);
    }
    for (const auto& [entry, view] : views) view->setEnabledElement(enabled);
}

void FactoryView::removeAllNonPhysicsObjects() {
    auto gameArea = appFacade_.gameArea();
    // Taken as IAppValue pointers so that they compare with what the slots hold. A null one
    // matches nothing, since the entries visited are filled.
    const IAppValue* field = gameArea ? static_cast<const IAppValue*>(gameArea.get()) : nullptr;
    const IAppValue* world = nullptr;
    if (gameArea && gameArea->physicsWorldView())
        world = static_cast<const IAppValue*>(gameArea->physicsWorldView().get());
    // Filing the walk lets eraseAt move its place and stops the slots from closing up inside the
    // loop.
    WalkScope scope(*this);
    Walk& walk = scope.walk;
    walk.at = nextFilled(-1);
    while (walk.at < static_cast<std::ptrdiff_t>(slotCount())) {
        const auto slot = static_cast<std::size_t>(walk.at);
        auto entry = slots_[slot];
        IViewObject* view = kinds_[slot].view;
        if (entry.get() == field || entry.get() == world || view->isPhysicsObject()) {
            // A view that stays has to be stepped over by hand, as no removal moves the place on.
            walk.at = nextFilled(walk.at);
            continue;
        }
        front_.keepUntilDeliveryEnds(entry);
        view->removeFromParent(true);
        view->setIsDead(true);
        erase(entry);
        // Not moved on: the removal (and any a listener made) moved the walk's place to the next view.
    }
}

void FactoryView::clearAllJoints() {
    // Gathered first, with each entry kept alive, because the clean-up sends notifications that
    // may change the registry.
    std::vector<std::pair<std::shared_ptr<IAppValue>, ILevelElement*>> elements;
    for (std::size_t slot = 0; slot < slotCount(); ++slot) {
        if (slots_[slot] && kinds_[slot].element)
            elements.emplace_back(slots_[slot], kinds_[slot].element);
    }
    for (const auto& [entry, element] : elements) cleanPhysicsBodiesInObject(element);
}

void FactoryView::cleanPhysicsBodiesInObject(ILevelElement* element) {
    // An element without bodies is left alone, joints included.
    if (!element || element->arrBodies().empty())
        return;
    // A copy, since the remove_physics_body notification sent below may change the element's own
    // list.
    const auto bodies = element->arrBodies();
    for (const auto& body : bodies) {
        for (const auto* list : {&element->arrAngleJoinsWithRatio(), &element->arrWeldJoints(),
                                 &element->arrPivotJoints(), &element->arrDistanceJoints()}) {
            // Copied for the same reason: taking a joint out of its space must not disturb the
            // loop. The lists are read again for each body, and a joint that has no space by then
            // is only disabled.
            const auto joints = *list;
            for (const auto& joint : joints) {
                if (!joint)
                    continue;
                joint->setEnabled(false);
                if (auto* space = joint->space())
                    space->remove(joint);
            }
        }
        // Sent after the joints are released, so the body is given up without live joints from
        // these lists.
        if (element->removePhBodyAfterRemovedJoints())
            appFacade_.sendNotification("remove_physics_body", body);
    }
}

// Does the casts and name searches once, when the view is filed; a class name that changed later
// would not be noticed.
FactoryView::Kinds FactoryView::kindsOf(IAppValue& entry) {
    Kinds kinds;
    kinds.element = dynamic_cast<ILevelElement*>(&entry);
    kinds.object = dynamic_cast<AbstractGameObject*>(&entry);
    kinds.view = dynamic_cast<IViewObject*>(&entry);
    kinds.particle = dynamic_cast<GameParticle*>(&entry);
    kinds.levelElement = dynamic_cast<LevelElement*>(&entry);
    if (kinds.object) {
        const std::string className = kinds.object->gameClassName();
        const std::string name = lower(className);
        // Explosive words are sought in lower case, so "BigBomb" matches "bomb". "Safe" is sought
        // in the name as written: "SafeBox" matches, "Unsafe" does not.
        kinds.explosiveClass = hasWord(name, "bomb") || hasWord(name, "firerocket") || hasWord(name, "mine");
        kinds.safeClass = hasWord(className, "Safe");
    }
    return kinds;
}

// Looks the slot up again, because listeners may have removed the entry already; then indexOf
// gives npos and nothing happens.
void FactoryView::erase(const std::shared_ptr<IAppValue>& entry) {
    eraseAt(indexOf(entry.get()));
}

// The record is read for the explosives count before it is cleared. Clearing it is what makes the
// loops over slots pass this one by.
void FactoryView::slotErased(std::size_t slot) {
    Kinds& kinds = kinds_[slot];
    if (kinds.element && kinds.object && kinds.explosiveClass)
        --explosives_;
    kinds = Kinds{};
}

void FactoryView::slotsClosedUp(const std::vector<std::uint32_t>& to, std::size_t count) {
    // Going upwards is safe for the data: a record only moves to a lower slot, whose own record
    // has already been moved or was empty. With slot 1 empty, record 2 goes to 1 and then 3 goes
    // to 2.
    for (std::size_t slot = 0; slot < to.size(); ++slot) {
        if (to[slot] != static_cast<std::uint32_t>(npos) && to[slot] != slot)
            kinds_[to[slot]] = kinds_[slot];
    }
    kinds_.resize(count);
    renumber(updated_, to);
}

void FactoryView::updateObjects() {
    // Whatever the update removes stays alive until the outermost delivery or update ends.
    FactoryCenter::DeliveryScope scope(front_);
    StageMemo memo;
    walk(updated_, [this, &memo](std::size_t slot) {
        const Kinds& current = kinds_[slot];
        // The three cases are one of the game's own elements, another element, and a particle. A
        // particle is updated on every tick.
        const Update need = current.levelElement ? updateNeeded(current, *current.levelElement, memo)
                            : current.element    ? updateNeeded(current, memo)
                                                 : Update::Full;
        if (need == Update::None)
            return;
        // The update about to run may change parents or the stage, so the remembered size cannot
        // be used for later elements.
        memo = {};
        // Copies: the update may register views, which grows the table.
        const Kinds kinds = current;
        const std::shared_ptr<IAppValue> entry = slots_[slot];
        if (kinds.levelElement && need == Update::Full)
            updateLevelElement(entry, kinds, *kinds.levelElement, slot);
        else if (kinds.levelElement)
            judgeOutOfStage(entry, kinds, *kinds.levelElement, slot);
        else if (kinds.element && need == Update::Full)
            updateLevelElement(entry, kinds, *kinds.element, slot);
        else if (kinds.element)
            judgeOutOfStage(entry, kinds, *kinds.element, slot);
        else
            updateParticle(entry, *kinds.particle);
    });
    // Done at the end of the tick, so safes registered during it are included. Safes added later
    // are not listed until resetSafeList is called.
    if (!hasSafeList_)
        findSafeObjects();
}

// A cheap look that changes nothing but the memo. Full means frames or the safe list need work,
// OutOfStage means only the place does, and None lets the tick skip the element.
template <typename Element>
FactoryView::Update FactoryView::updateNeeded(const Kinds& kinds, const Element& element,
                                              StageMemo& memo) const {
    // A frameEnd of 0 means there is no end to reach, so a still picture with frame 0 does not
    // count as finished.
    if ((hasSafeList_ && !kinds.object->params().empty() && safeBlown(*kinds.object) == 1) ||
        element.playContent() || (element.frameEnd() > 0 && element.frame() >= element.frameEnd()))
        return Update::Full;
    const auto [display, dead] = shownOf(element, *kinds.view);
    if (dead || !element.needRemoveIfOutOfStage())
        return Update::None;
    // The place first: a moving element is judged without looking up its stage here.
    if (display->x() != kinds.insideX || display->y() != kinds.insideY)
        return Update::OutOfStage;
    const platform::display::DisplayObject* holder = display->parent();
    if (!holder)
        holder = display;
    // Neighbours in the list often share a parent, so the size is looked up once for a run of
    // them.
    if (holder != memo.holder) {
        memo.size = stageSizeOf(*display);
        memo.holder = holder;
    }
    // In the same place on a stage of the same size, the last verdict of inside still holds; a
    // resized stage has the element judged again.
    return memo.size.width == kinds.insideWidth && memo.size.height == kinds.insideHeight
               ? Update::None
               : Update::OutOfStage;
}

// Elements that are not game objects, or have no view, are never updated.
FactoryView::Update FactoryView::updateNeeded(const Kinds& kinds, StageMemo& memo) const {
    if (!kinds.object || !kinds.view)
        return Update::None;
    return updateNeeded(kinds, static_cast<const ILevelElement&>(*kinds.element), memo);
}

template <typename Element>
void FactoryView::updateLevelElement(const std::shared_ptr<IAppValue>& entry, const Kinds& kinds,
                                     Element& element, std::size_t slot) {
    auto* object = kinds.object;
    auto* view = kinds.view;
    if (!object || !view)
        return;

    // A blown safe leaves the list, and the event goes out when none is left. With two safes
    // listed, the first one blown is silent and the second announces.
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
            // With u = 0.5 and frameEnd 10 the start is frame 5; without a random source it is 0.
            // The flag is then cleared, so this happens once.
            element.setFrame(static_cast<int>(std::floor(u * element.frameEnd())));
            element.setPlayFromRandomFrame(false);
        }
        const double rate = object->contentFPS() / GlobalTimer::nativeFrameRate();
        // Slow content waits several ticks per frame. At 15 against a native 60 the rate is 0.25,
        // so the frame advances on every fourth tick. The remainder is dropped: a rate of 0.4
        // reaches 1.2 on the third tick and starts again from 0. Content at or above the native
        // rate advances one frame per tick and skips none.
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
            // The view is finished, so its place is not judged any more.
            view->destroy(true);
            return;
        }
        object->setFrameStep(0);
        if (element.stopOnEndContentFrame()) {
            element.setPlayContent(false);
            // Frames count from 0, so the last of 12 is 11; max keeps content without frames at 0.
            element.setFrame(std::max(0, view->content()->numFrames() - 1));
        } else {
            element.setFrame(element.frameStart());
        }
    }

    judgeOutOfStage(entry, kinds, element, slot);
}

// Destroys an element found beyond the stage, or remembers where it was found inside. It must run
// within the update's walk, which keeps the slot number valid.
template <typename Element>
void FactoryView::judgeOutOfStage(const std::shared_ptr<IAppValue>& entry, const Kinds& kinds,
                                  Element& element, std::size_t slot) {
    IViewObject& view = *kinds.view;
    const auto [shown, dead] = shownOf(element, view);
    if (dead || !element.needRemoveIfOutOfStage())
        return;
    const platform::display::DisplayObject& display = *shown;
    const float x = display.x(), y = display.y();
    const StageSize size = stageSizeOf(display);
    // Where it was found inside last time, on a stage of that size: inside still (a picture that plays
    // in place comes here on every tick).
    if (x == kinds.insideX && y == kinds.insideY && size.width == kinds.insideWidth &&
        size.height == kinds.insideHeight)
        return;
    const Place place = placeOf(element, view, x, y, size);
    if (place == Place::Out) {
        view.destroy(true);
        // The destroyed piece also leaves its composite, and a composite left with no children is
        // destroyed with it.
        if (auto root = element.compositeRoot()) {
            auto self = std::dynamic_pointer_cast<IViewObject>(entry);
            root->remove(self, false);
            if (root->getAllChildren().empty())
                root->destroy(true);
        }
    } else if (place == Place::Inside && slots_[slot] == entry) {
        // Kept for the next ticks, unless the update took this entry out of the list.
        Kinds& kept = kinds_[slot];
        kept.insideX = x;
        kept.insideY = y;
        kept.insideWidth = size.width;
        kept.insideHeight = size.height;
    }
}

void FactoryView::updateParticle(const std::shared_ptr<IAppValue>& entry, GameParticle& particle) {
    particle.setOnTargetAndcorrectDirection();
    // Stopping the emission is not enough: the effect stays until its last particle has gone. The
    // removal goes through removeObject, so the defeat check runs as well.
    if (!particle.isEmitting() && particle.numParticles() == 0) {
        particle.leaveJuggler();
        removeObject(entry, true);
    }
}

FactoryView::StageSize FactoryView::stageSizeOf(const platform::display::DisplayObject& display) {
    // The parent's stage is the same and kept on the parent, so the elements of one container look for
    // it once after the display trees change (a rope's pieces change them on every tick).
    const platform::display::DisplayObject* holder = display.parent();
    if (const auto* stage = (holder ? *holder : display).stage())
        return {stage->stageWidth(), stage->stageHeight()};
    // The size used for a display that is on no stage, so it can still be judged.
    return {768, 1364};
}

FactoryView::Place FactoryView::placeOf(ILevelElement& element, IViewObject& view, float x, float y,
                                        StageSize size) {
    // The comparisons are strict: an element exactly at the margin is still inside.
    const bool beyondRight = x > size.width + OUT_OF_STAGE_MARGIN, beyondLeft = x < -OUT_OF_STAGE_MARGIN;
    const bool beyondBot = y > size.height + OUT_OF_STAGE_MARGIN, beyondTop = y < -OUT_OF_STAGE_MARGIN;
    // Nearly every element is inside on nearly every tick: the names are read only for one beyond a side.
    if (!beyondRight && !beyondLeft && !beyondBot && !beyondTop)
        return Place::Inside;
    bool top = false, bot = false, left = false, right = false;
    // Flags only add up: a word in either the view's id or its composite's id exempts that side.
    auto exempt = [&](const std::string& id) {
        top = top || hasWord(id, "notCheckTop");
        bot = bot || hasWord(id, "notCheckBot");
        left = left || hasWord(id, "notCheckLeft");
        right = right || hasWord(id, "notCheckRight");
    };
    // A view with an empty id is not exempted by its composite's id either.
    if (!view.id().empty()) {
        exempt(view.id());
        if (auto root = element.compositeRoot())
            exempt(root->id());
    }
    // An id containing "notCheckTop" excuses an element above the stage, giving Exempt; if it is
    // also beyond the left side, it is Out.
    const bool out =
        (!right && beyondRight) || (!left && beyondLeft) || (!bot && beyondBot) || (!top && beyondTop);
    return out ? Place::Out : Place::Exempt;
}

// Missing params read as 0, so a safe without the value counts as not blown.
bool FactoryView::isSafeOutOfStage(const Kinds& kinds) {
    return kinds.element && kinds.object && kinds.safeClass && safeBlown(*kinds.object) == 0;
}

bool FactoryView::isBombElementExists() const {
    // Asked after every removal (a rope's fade removes hundreds of pieces in one tick): the explosives
    // by class name are counted as they come and go, and only a burning fuse is asked of each element.
    if (explosives_ > 0)
        return true;
    // updated_ also holds particles and, until the slots close up, emptied slots; both have a null
    // element and fail the test.
    for (const std::uint32_t slot : updated_) {
        const Kinds& kinds = kinds_[slot];
        if (kinds.element && kinds.object && kinds.element->explActiveted())
            return true;
    }
    return false;
}

void FactoryView::findSafeObjects() {
    arrSafes_.clear();
    for (std::size_t slot = 0; slot < slotCount(); ++slot) {
        const Kinds& kinds = kinds_[slot];
        if (!kinds.element || !kinds.object || !kinds.safeClass)
            continue;
        const auto& entry = slots_[slot];
        bool listed = std::any_of(arrSafes_.begin(), arrSafes_.end(),
                                  [&](const std::weak_ptr<IAppValue>& s) { return s.lock() == entry; });
        // Stored as weak pointers, so the list does not keep a safe alive.
        if (!listed)
            arrSafes_.push_back(entry);
    }
    hasSafeList_ = true;
}

// Switches off the blown and defeat checks that need the list until the next updateObjects builds
// it again.
void FactoryView::resetSafeList() {
    arrSafes_.clear();
    hasSafeList_ = false;
}

// Counts a listed safe for as long as something owns it, even if it has left the registry.
std::size_t FactoryView::safeCount() const {
    return static_cast<std::size_t>(
        std::count_if(arrSafes_.begin(), arrSafes_.end(), [](const auto& s) { return !s.expired(); }));
}

void FactoryView::announce(const char* type) {
    // The event lives on the stack, so a listener must not keep a pointer to it after the
    // dispatch.
    GameEvents event(type);
    front_.dispatchEvent(event);
}
