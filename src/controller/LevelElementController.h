#pragma once

#include "controller/ILevelElementController.h"

// The controller of views built from layouts; it does nothing and is never registered.
class LevelElementController : public ILevelElementController {
  public:
    void handleNotification(const INotification&) override {}
};
