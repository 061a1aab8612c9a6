/*
 * Checks the numbers of a material; elasticity may be negative, while a density of 0 fails because
 * it would give no mass.
 */
#include "platform/physics/Material.h"

#include <cmath>

namespace platform::physics {

bool Material::isValid() const {
    return std::isfinite(elasticity) && std::isfinite(dynamicFriction) && dynamicFriction >= 0.0 &&
           std::isfinite(staticFriction) && staticFriction >= 0.0 && std::isfinite(density) &&
           density > 0.0 && std::isfinite(rollingFriction) && rollingFriction >= 0.0;
}

}  // namespace platform::physics
