#pragma once

#include "model/IAppValue.h"

// Marks controllers and commands: a registered IController is filed in the controller registry, which is
// served after the views and the models.
class IController : public virtual IAppValue {};
