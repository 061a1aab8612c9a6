#pragma once

#include "model/IModel.h"

// The physics world model's operations (bodies, joints, reactions). The gameplay core only holds it for
// the play field; the physics world defines the operations the controller, the play field and the
// behaviour adapters call.
class IPhysicsWorldModel : public virtual IModel {};
