#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Signal.h"
#include "platform/display/Sprite.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/gate/VelmoraGameFrameworkAbstractGate.h"

// Runs the screen transitions, one at a time, on the transition layer. Gate classes are registered
// under their NAME; a form's `gate` element names the one that covers the change to that form.
//
// start(name) creates the gate class registered under the name (or, for an unknown name or a class that
// fails, the base gate, which changes the screen at once) and the manager stays active until the gate
// announces "game_gate_finish". A gate that fails is taken off the transition layer, and the base gate
// that replaces it covers the screen only if the failed gate had not done so already.
class VelmoraGameFrameworkGatesManager : public VelmoraSingleton<VelmoraGameFrameworkGatesManager> {
  public:
    using Factory = std::function<std::shared_ptr<VelmoraGameFrameworkAbstractGate>(
        std::shared_ptr<platform::display::Sprite> container)>;

    // A gate class: the name it is registered under, its class name as logged, and how to make one.
    struct GateClass {
        std::string name;
        std::string className;
        Factory create;
    };
    // The gate class T, constructed from the transition layer alone, under T::NAME. The class name
    // defaults to the NAME.
    template <class T>
    static GateClass gateClass(std::string className = {}) {
        return GateClass{T::NAME, className.empty() ? std::string(T::NAME) : std::move(className),
                         [](std::shared_ptr<platform::display::Sprite> container) {
                             return std::make_shared<T>(std::move(container));
                         }};
    }

    explicit VelmoraGameFrameworkGatesManager(Token);

    // The transition layer.
    void setGateContainer(std::shared_ptr<platform::display::Sprite> container);
    std::shared_ptr<platform::display::Sprite> gateContainer() const { return container_.lock(); }

    // Registers a gate class under its name; a later class of the same name wins the name.
    void add(GateClass gate);
    template <class T>
    void add(std::string className = {}) {
        add(gateClass<T>(std::move(className)));
    }
    std::size_t registered() const { return gates_.size(); }

    // Runs the gate of that name. Refused with a warning while a gate runs.
    void start(const std::string& name = "");
    // Whether a gate is running (from start until "game_gate_finish").
    bool active() const { return active_; }
    // The gate that runs now, or null.
    std::shared_ptr<VelmoraGameFrameworkAbstractGate> currentGate() const { return current_; }

  private:
    void runDefault(bool coveredAlready);

    std::weak_ptr<platform::display::Sprite> container_;
    std::vector<GateClass> gates_;
    std::map<std::string, std::size_t> byName_;
    bool active_ = false;
    bool covered_ = false;  // "game_gate_close" heard during the current run
    std::shared_ptr<VelmoraGameFrameworkAbstractGate> current_;
    std::vector<platform::Connection> listeners_;
};
