#pragma once

#include "model/IModel.h"
#include "platform/display/EventDispatcher.h"

class ApplicationFacade;

// The base of every model: an event source of the display layer's kind (listeners by type, events with a
// data payload, no bubbling) that ignores notifications.
class Model : public virtual IModel, public platform::display::EventDispatcher {
  public:
    Model();
    void handleNotification(const INotification&) override {}
    [[nodiscard]] platform::Connection addEventListener(const std::string& type, IModel::Listener listener,
                                                        std::weak_ptr<const void> owner = {}) override;
    void removeEventListeners(const std::string& type) override;

  protected:
    ApplicationFacade& appFacade;
};
