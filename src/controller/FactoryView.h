#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "controller/FactoryMethodCreation.h"

class AbstractGameObject;
class GameParticle;
class ILevelElement;
class IViewObject;
class LevelElement;

namespace platform::display {
class DisplayObject;
}

// The view registry: every registered view, in registration order (after a start the physics world view
// and the play field come first). Besides delivery it
// - cleans up an element's joints and bodies when it is taken off the stage (and on clearAllJoints);
// - runs the per-tick update: picture frames, removal at the end of a picture or beyond the stage,
//   emitters following their targets and leaving once they are empty;
// - keeps the level's safe list, built at the end of the first update after it was reset, and announces
//   "safe_is_blown" on the front once every tracked safe is blown;
// - makes the loss tests on every removal and announces "level_defeated" on the front.
class FactoryView : public FactoryMethodCreation {
  public:
    // How far beyond the stage an element may go before it is removed.
    static constexpr float OUT_OF_STAGE_MARGIN = 250;

    using FactoryMethodCreation::FactoryMethodCreation;

    // A view already in the list is left as it is; otherwise it is appended and, with a container, shown
    // as the container's topmost child.
    void addNewObject(std::shared_ptr<IAppValue> obj,
                      platform::display::Sprite* container = nullptr) override;
    void removeObject(const std::shared_ptr<IAppValue>& obj, bool removeFromStage = false) override;
    void removeObjectById(const std::string& id, bool removeFromStage = false) override;
    void sendNotification(const std::string& name, const NotificationBody& body = {}) override;
    void updateObjects() override;
    void setElementState(bool enabled) override;
    void removeAllNonPhysicsObjects() override;
    void clearAllJoints() override;

    // Forgets the safe list; the next update builds it again (every level build does this).
    void resetSafeList();
    bool hasSafeList() const { return hasSafeList_; }
    // The tracked safes that are still alive.
    std::size_t safeCount() const;

  private:
    // What a registered view is, worked out once when it is registered: the per-tick update asks it of
    // every view on every tick, and the loss tests after every removal.
    struct Kinds {
        ILevelElement* element = nullptr;
        AbstractGameObject* object = nullptr;
        IViewObject* view = nullptr;
        GameParticle* particle = nullptr;
        // The same element when it is one of the game's own (its getters are read directly).
        LevelElement* levelElement = nullptr;
        // Whether the class name says bomb, fire rocket or mine in any case, and whether it says Safe: read
        // when the view is registered (a view's class is set when it is made, before it is registered).
        bool explosiveClass = false;
        bool safeClass = false;
        // Where the element was, and the stage size, when the out-of-stage test last found it inside
        // every side: while they stay so the test is not run again.
        float insideX = NAN, insideY = NAN, insideWidth = NAN, insideHeight = NAN;
    };
    // The stage size an element is judged against: its stage's, else the design size.
    struct StageSize {
        float width, height;
    };
    static StageSize stageSizeOf(const platform::display::DisplayObject& display);
    static Kinds kindsOf(IAppValue& entry);
    // Takes the view out of the list (its kinds are forgotten with its slot).
    void erase(const std::shared_ptr<IAppValue>& entry);
    void slotErased(std::size_t slot) override;
    void slotsClosedUp(const std::vector<std::uint32_t>& to, std::size_t count) override;

    void cleanPhysicsBodiesInObject(ILevelElement* element);
    // What the update has to do for an element this tick: most lie still and show one frame (nothing),
    // some only moved (the out-of-stage test).
    enum class Update { None, OutOfStage, Full };
    // The stage size of the container of the element looked at last. Looking changes nothing, so it holds
    // for as long as the update only looks (it is forgotten after any element's update).
    struct StageMemo {
        const platform::display::DisplayObject* holder = nullptr;
        StageSize size{0, 0};
    };
    Update updateNeeded(const Kinds& kinds, StageMemo& memo) const;
    template <typename Element>
    Update updateNeeded(const Kinds& kinds, const Element& element, StageMemo& memo) const;
    // `element`: the entry as its most derived kind the update knows; `slot`: the entry's slot.
    template <typename Element>
    void updateLevelElement(const std::shared_ptr<IAppValue>& entry, const Kinds& kinds, Element& element,
                            std::size_t slot);
    template <typename Element>
    void judgeOutOfStage(const std::shared_ptr<IAppValue>& entry, const Kinds& kinds, Element& element,
                         std::size_t slot);
    void updateParticle(const std::shared_ptr<IAppValue>& entry, GameParticle& particle);
    // Where an element at (x, y) is: within every side, beyond one its name exempts, or out.
    enum class Place { Inside, Exempt, Out };
    static Place placeOf(ILevelElement& element, IViewObject& view, float x, float y, StageSize size);
    static bool isSafeOutOfStage(const Kinds& kinds);
    bool isBombElementExists() const;
    void findSafeObjects();
    void announce(const char* type);

    // The kinds of the entry in each slot (empty for an emptied slot).
    std::vector<Kinds> kinds_;
    // The slots of the level elements and emitters: the entries the per-tick update walks.
    std::vector<std::uint32_t> updated_;
    // How many registered level elements have an explosive's class name.
    std::size_t explosives_ = 0;
    std::vector<std::weak_ptr<IAppValue>> arrSafes_;
    bool hasSafeList_ = false;
};
