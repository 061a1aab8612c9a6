/*
 * Shared helpers for the physics tests: they build single-shape bodies, step a space at a fixed
 * tick, search contact lists and capture log lines.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/Space.h"

namespace physics_test {

using namespace platform::physics;

constexpr double kTick = 1.0 / 60.0;

// A body of one shape placed at `position`.
inline std::shared_ptr<Body> makeBody(BodyType type, const Shape& shape, Vec2 position) {
    // The body is in no space yet; the caller adds it.
    auto body = Body::create(type);
    body->addShape(shape);
    body->setPosition(position);
    return body;
}

// A w x h box centred on its origin.
inline Shape centredBox(double w, double h) {
    return Shape::polygon({{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}});
}

// Substeps divide the tick and do not lengthen it: 60 ticks are one second for any count.
inline void run(Space& space, int ticks, int substeps = 1) {
    for (int i = 0; i < ticks; ++i) {
        space.step(kTick, substeps);
    }
}

// Searches only the list of `body`, so the order matters: static bodies keep no list by default.
inline bool touches(const Body& body, const Body& other, ContactKind kind) {
    for (const Contact& c : body.contacts()) {
        if (c.other.get() == &other && c.kind == kind) {
            return true;
        }
    }
    return false;
}

// Collects the "physics" log lines of one scope.
class LogCapture {
  public:
    LogCapture()
        : sink_([this](std::string_view channel, std::string_view message) {
              if (channel == "physics") {
                  lines_.emplace_back(message);
              }
          }) {}
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
    // Declared after lines_, so it is destroyed first and cannot call back into a vector that is
    // gone.
    platform::ScopedLogSink sink_;
};

}  // namespace physics_test
