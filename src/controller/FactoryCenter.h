#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controller/FactoryController.h"
#include "controller/FactoryModel.h"
#include "controller/FactoryView.h"
#include "platform/display/EventDispatcher.h"

class ApplicationFacade;

// The registry front of one run: it files every registered object into the view, model and controller
// registries by the interfaces it implements (an object of two kinds is filed twice and hears every
// notification twice), and delivers every notification to the views, then the models, then the
// controllers. It dispatches the view registry's GameEvents "safe_is_blown" and "level_defeated".
//
// Lifetime: an object taken out of a registry while a delivery or update is under way is kept until
// the outermost one has ended, so nothing is freed under the caller that is serving it.
class FactoryCenter : public platform::display::EventDispatcher {
  public:
    explicit FactoryCenter(ApplicationFacade& appFacade);
    ~FactoryCenter() override;

    void addNewObject(const std::shared_ptr<IAppValue>& obj, platform::display::Sprite* container = nullptr);
    void removeObject(const std::shared_ptr<IAppValue>& obj, bool removeFromStage = false);
    void removeViewObjectById(const std::string& id, bool removeFromStage = false);
    void sendNotification(const std::string& name, const NotificationBody& body = {});
    void updateObjects();
    void removeAllNonPhysicsObjects() { view_.removeAllNonPhysicsObjects(); }
    void clearAllJoints() { view_.clearAllJoints(); }
    void setElementState(bool enabled) { view_.setElementState(enabled); }

    FactoryView& views() { return view_; }
    FactoryModel& models() { return model_; }
    FactoryController& controllers() { return controller_; }

    // Counts a delivery (or update) under way while it lives.
    using DeliveryScope = ::DeliveryScope;
    // Keeps an object alive until the outermost delivery has ended (at once released outside one).
    void keepUntilDeliveryEnds(std::shared_ptr<IAppValue> obj);
    bool delivering() const { return depth_ > 0; }

  private:
    friend class ::DeliveryScope;

    FactoryModel model_;
    FactoryView view_;
    FactoryController controller_;
    int depth_ = 0;
    std::vector<std::shared_ptr<IAppValue>> kept_;
};
