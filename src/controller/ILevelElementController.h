#pragma once

#include "controller/IController.h"

// The controller type every view built from a layout gets.
class ILevelElementController : public IController {};
