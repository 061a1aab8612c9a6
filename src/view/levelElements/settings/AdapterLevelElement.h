#pragma once

#include <memory>

#include "model/IModel.h"
#include "view/AbstractGameObject.h"
#include "view/levelElements/settings/IAdapterLevelElement.h"

class ILevelElementModel;
class LevelElement;

// The base of every behaviour adapter: a model on the bus (it hears "tick_timer" after the views) that is
// never put on display. Made with AdapterLevelElement::make, which registers it with the bus; the element
// stores it and destroys it with itself.
//
// The adapter holds its element weakly (the element owns the adapter); levelElement() is null once the
// element is gone or the adapter let it go (setLevelElement(nullptr)). Once the element is marked
// clearedByChangeLevel (the level's teardown) the next tick destroys the adapter. Destroying twice is
// harmless.
class AdapterLevelElement : public AbstractGameObject, public IAdapterLevelElement, public virtual IModel {
  public:
    explicit AdapterLevelElement(const std::shared_ptr<LevelElement>& levelElement);

    // Constructs T(element, args...) and registers it with the bus.
    template <class T, class... Args>
    static std::shared_ptr<T> make(const std::shared_ptr<LevelElement>& levelElement, Args&&... args) {
        auto adapter = std::make_shared<T>(levelElement, std::forward<Args>(args)...);
        adapter->registerWithBus();
        return adapter;
    }

    std::shared_ptr<PhysicsWorldModel> phWorldModel() const override { return phWorldModel_.lock(); }
    void setPhWorldModel(const std::shared_ptr<PhysicsWorldModel>& model) override { phWorldModel_ = model; }
    bool activated() const override { return activated_; }
    void setActivated(bool v) override { activated_ = v; }
    platform::display::Point pCorrect() const override { return pCorrect_; }
    void setPCorrect(platform::display::Point p) override { pCorrect_ = p; }

    void installationCompositeElement() override {}
    void initSettings() override {}
    void activateElement() override {}
    void explosionReaction() override {}
    void update(const NotificationBody& = {}) override {}
    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override {
        AbstractGameObject::create(addToStage, ownContainer);
    }
    // Leaves the bus's model registry.
    void destroy(bool removeFromStage = false) override;

    // An adapter acts on "tick_timer" alone (through tickTimer), so the registry passes it over for the rest.
    void handleNotification(const INotification& notification) final;
    unsigned hearing() const final { return HEARS_TICKS; }

    // --- IModel ---
    [[nodiscard]] platform::Connection addEventListener(const std::string& type, IModel::Listener listener,
                                                        std::weak_ptr<const void> owner = {}) override;
    void removeEventListeners(const std::string& type) override;

    bool isDestroyed() const { return destroyed_; }

  protected:
    // Destroys the adapter once its element was cleared with the level.
    virtual void tickTimer(double step);
    void createContent() override {}
    void onInit(platform::display::Event&) override {}

    std::shared_ptr<LevelElement> levelElement() const { return levelElement_.lock(); }
    void setLevelElement(const std::shared_ptr<LevelElement>& element) { levelElement_ = element; }
    const std::shared_ptr<ILevelElementModel>& levelElementModel() const { return levelElementModel_; }

  private:
    void registerWithBus();

    std::weak_ptr<LevelElement> levelElement_;
    std::shared_ptr<ILevelElementModel> levelElementModel_;
    std::weak_ptr<PhysicsWorldModel> phWorldModel_;
    bool activated_ = false;
    platform::display::Point pCorrect_;
    bool registered_ = false;
    bool destroyed_ = false;
};
