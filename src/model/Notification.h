#pragma once

#include <string>

#include "model/INotification.h"

// The notification record. The registries make a fresh one for every receiver of every delivery.
class Notification : public INotification {
  public:
    Notification() = default;
    Notification(std::string name, NotificationBody body) : name_(std::move(name)), body_(std::move(body)) {}

    void setName(std::string name) { name_ = std::move(name); }
    void setBody(NotificationBody body) { body_ = std::move(body); }
    const NotificationBody& getBody() const override { return body_; }
    const std::string& getName() const override { return name_; }

  private:
    std::string name_;
    NotificationBody body_;
};
