/*
 * Adds one operation to a controller: execute, run with a notification.
 */
#pragma once

#include "controller/IController.h"

class ICommand : public IController {
  public:
    virtual void execute(const INotification& notification) = 0;
};
