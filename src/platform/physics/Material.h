#pragma once

namespace platform::physics {

// The surface and bulk of a shape.
// - elasticity: bounce, 0 for none; a negative value (sand) also means none.
// - dynamicFriction applies while surfaces slide, staticFriction while they hold.
// - density gives mass = area * density / 1000.
// - rollingFriction slows round shapes rolling on a surface (a resisting force of rollingFriction times the
//   contact force).
// Two touching shapes combine each coefficient as the geometric mean of their values.
struct Material {
    double elasticity = 0.0;
    double dynamicFriction = 0.7;
    double staticFriction = 0.9;
    double density = 1.0;
    double rollingFriction = 0.001;

    static Material glass() { return {0.4, 0.4, 0.94, 2.6, 0.002}; }
    static Material ice() { return {0.3, 0.03, 0.1, 0.9, 0.0001}; }
    static Material rubber() { return {0.8, 1.0, 1.4, 1.5, 0.01}; }
    static Material sand() { return {-1.0, 0.45, 0.6, 1.6, 16.0}; }
    static Material steel() { return {0.2, 0.57, 0.74, 7.8, 0.001}; }
    static Material wood() { return {0.4, 0.2, 0.38, 0.7, 0.005}; }

    // Finite values, non-negative frictions and a positive density.
    bool isValid() const;

    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace platform::physics
