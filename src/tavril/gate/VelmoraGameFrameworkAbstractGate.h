#pragma once

#include <memory>

#include "platform/display/Sprite.h"

// The base of every screen transition: a container without a picture of its own, on top of the
// transition layer while it runs. A gate class adds its panels as children and overrides engine():
//   1. build the panels (the gate is already the topmost child of the transition layer);
//   2. animate until the screen is covered, then call close() exactly once - the new screen is created
//      and opened inside that call;
//   3. animate the panels away, then call finish() exactly once, as the gate's last act.
// The base engine() calls start(), close() and finish() at once: an instantaneous transition.
//
// Creation has two steps, both run by the gates manager: the constructor keeps the transition layer,
// then ini() adds the gate on top of the layer and runs engine(), with the gate class fully built.
// A gate class also declares `static constexpr const char* NAME`, the name it is registered under.
class VelmoraGameFrameworkAbstractGate : public platform::display::Sprite {
  public:
    explicit VelmoraGameFrameworkAbstractGate(std::shared_ptr<platform::display::Sprite> container);
    ~VelmoraGameFrameworkAbstractGate() override;

    // Adds the gate as the topmost child of the transition layer, then runs engine(). Once only.
    void ini();

    // Announces "game_gate_start" on the framework bus.
    void start();
    // Announces "game_gate_close": the screen is covered. Once per gate; a second call does nothing.
    void close();
    // Removes the gate from the transition layer and forgets the layer, disposes the gate with its
    // children, then announces "game_gate_finish". Once per gate; a second call does nothing.
    void finish();

    // The transition layer while the gate runs; null after finish().
    std::shared_ptr<platform::display::Sprite> formContainer() const { return container_.lock(); }

    bool closed() const { return closed_; }
    bool finished() const { return finished_; }

  protected:
    virtual void engine();

  private:
    friend class VelmoraGameFrameworkGatesManager;
    // Takes the gate off its layer and disposes it without announcing anything (a gate that failed).
    void discard();

    std::weak_ptr<platform::display::Sprite> container_;
    bool initialised_ = false;
    bool closed_ = false;
    bool finished_ = false;
};
