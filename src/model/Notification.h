#pragma once

#include <string>

#include "model/INotification.h"

// The notification record: a delivery makes one and hands it to every receiver of the three registries.
class Notification : public INotification {
  public:
    Notification() = default;
    Notification(std::string name, NotificationBody body)
        : name_(std::move(name)), body_(std::move(body)), tick_(name_ == TICK_TIMER) {}

    void setName(std::string name) {
        name_ = std::move(name);
        tick_ = name_ == TICK_TIMER;
    }
    void setBody(NotificationBody body) { body_ = std::move(body); }
    const NotificationBody& getBody() const override { return body_; }
    const std::string& getName() const override { return name_; }
    bool isTick() const override { return tick_; }

  private:
    std::string name_;
    NotificationBody body_;
    bool tick_ = false;
};
