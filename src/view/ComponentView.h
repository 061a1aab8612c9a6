/*
 * Joins the display-side base and the view interface in one class. Id, class name, picture and
 * registration flag forward to the base's fields, so both sets of accessors share one state; the
 * touch action and the physics, enabled and dead flags are stored here. Ticks enter through
 * handleNotification() and reach subclasses as tickTimer().
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "view/AbstractGameObject.h"
#include "view/IViewObject.h"

class IController;
class IModel;

// A view with a model and a controller, stepped on every "tick_timer" (tickTimer with the step). The
// child operations belong to composite views; here they throw std::logic_error "<op> operation not
// supported".
class ComponentView : public AbstractGameObject, public IViewObject {
  public:
    explicit ComponentView(std::shared_ptr<IModel> aModel = nullptr,
                           std::shared_ptr<IController> aController = nullptr);

    // --- IViewObject ---
    platform::display::DisplayObject& display() override { return *this; }
    std::string touchAction() const override { return touchAction_; }
    void setTouchAction(std::string action) override { touchAction_ = std::move(action); }
    bool isPhysicsObject() const override { return isPhysicsObject_; }
    void setIsPhysicsObject(bool v) override { isPhysicsObject_ = v; }
    std::shared_ptr<platform::display::MovieClip> content() const override { return gameContent(); }
    // Only swaps the pointer: the old clip is not taken off the display here, and the new one
    // becomes a child when createContent() next runs.
    void setContent(std::shared_ptr<platform::display::MovieClip> clip) override {
        setGameContent(std::move(clip));
    }
    bool needRegister() const override { return gameNeedRegister(); }
    void setNeedRegister(bool v) override { setGameNeedRegister(v); }
    bool enabledElement() const override { return enabledElement_; }
    void setEnabledElement(bool v) override { enabledElement_ = v; }
    std::string id() const override { return gameId(); }
    void setId(std::string id) override { setGameId(std::move(id)); }
    bool isDead() const override { return isDead_; }
    void setIsDead(bool v) override { isDead_ = v; }
    std::string className() const override { return gameClassName(); }
    // An empty name brings back the default, the C++ class name.
    void setClassName(std::string name) { setGameClassName(std::move(name)); }
    // The qualified call selects the display layer's version; an unqualified one would call this
    // override again without end.
    void removeFromParent(bool dispose = false) override { DisplayObject::removeFromParent(dispose); }
    // Both bases declare create(), and this single override answers for both, so a call through
    // either type runs the same steps.
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override {
        AbstractGameObject::create(addToStage, ownContainer);
    }
    void destroy(bool removeFromStage = false) override { AbstractGameObject::destroy(removeFromStage); }

    void handleNotification(const INotification& notification) override;

    // --- children (composite views) ---
    virtual void add(std::shared_ptr<IViewObject> child);
    virtual void remove(const std::shared_ptr<IViewObject>& child, bool removeFromStage = false);
    virtual std::shared_ptr<IViewObject> getChildByClassName(const std::string& text) const;
    virtual std::shared_ptr<IViewObject> getChildById(const std::string& text) const;
    virtual std::vector<std::shared_ptr<IViewObject>>& getAllChildren();

    const std::shared_ptr<IModel>& aModel() const { return aModel_; }
    const std::shared_ptr<IController>& aController() const { return aController_; }

  protected:
    // Called from handleNotification(), so a subclass that overrides that method must call the
    // base version to keep its ticks.
    virtual void tickTimer(double step);

  private:
    std::shared_ptr<IModel> aModel_;
    std::shared_ptr<IController> aController_;
    bool isPhysicsObject_ = false;
    std::string touchAction_;
    // Plain storage at this level; a view that must react to the change overrides the setter.
    bool enabledElement_ = true;
    bool isDead_ = false;
};
