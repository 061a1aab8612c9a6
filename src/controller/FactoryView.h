#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "controller/FactoryMethodCreation.h"

class AbstractGameObject;
class GameParticle;
class ILevelElement;
class IViewObject;
class LevelElement;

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
    // every view on every tick.
    struct Kinds {
        ILevelElement* element = nullptr;
        AbstractGameObject* object = nullptr;
        IViewObject* view = nullptr;
        GameParticle* particle = nullptr;
        // The same element when it is one of the game's own (its getters are read directly).
        LevelElement* levelElement = nullptr;
        // Whether the class name says bomb, fire rocket or mine, in any case: read when the view is
        // registered (a view's class is set when it is made, before it is registered).
        bool explosiveClass = false;
        // Where the element was, and the stage size, when the out-of-stage test last found it inside
        // every side: while they stay so the test is not run again.
        float insideX = NAN, insideY = NAN, insideWidth = NAN, insideHeight = NAN;
    };
    // The stage size an element is judged against: its stage's, else the design size.
    struct StageSize {
        float width, height;
    };
    static StageSize stageSizeOf(IViewObject& view);
    static Kinds kindsOf(IAppValue& entry);
    // Takes the view out of the list and forgets its kinds.
    void erase(const std::shared_ptr<IAppValue>& entry);

    void cleanPhysicsBodiesInObject(IAppValue& obj);
    // What the update has to do for an element this tick: most lie still and show one frame (nothing),
    // some only moved (the out-of-stage test).
    enum class Update { None, OutOfStage, Full };
    Update updateNeeded(const Kinds& kinds) const;
    template <typename Element>
    Update updateNeeded(const Kinds& kinds, const Element& element) const;
    // `index`: the entry's place in the list when its update began.
    void updateLevelElement(const std::shared_ptr<IAppValue>& entry, const Kinds& kinds, std::size_t index);
    void judgeOutOfStage(const std::shared_ptr<IAppValue>& entry, const Kinds& kinds, std::size_t index);
    void updateParticle(const std::shared_ptr<IAppValue>& entry, GameParticle& particle);
    // `inside`: set when the element is within every side (no exemption was needed).
    bool isLevelElementOutOfStage(ILevelElement& element, IViewObject& view, bool* inside = nullptr) const;
    bool isSafeOutOfStage(IAppValue& obj) const;
    bool isBombElementExists() const;
    void findSafeObjects();
    void announce(const char* type);

    // The kinds of arrObjects_[i] at index i: the list and this change together, in addNewObject and erase.
    std::vector<Kinds> kinds_;
    std::vector<std::weak_ptr<IAppValue>> arrSafes_;
    bool hasSafeList_ = false;
};
