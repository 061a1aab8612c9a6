/*
 * Runs one transition at a time and puts the base gate in place of one that is unregistered or
 * fails before its end. start() sets active_, creates the gate and lets it run; the bus listeners
 * record the close in covered_ and release the gate on finish. Both flags describe the current
 * run: active_ refuses a second start, and covered_ tells a replacement whether the form change
 * has already been announced.
 */
#include "tavril/gate/VelmoraGameFrameworkGatesManager.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "tavril/VelmoraGameFramework.h"
#include "tavril/VelmoraGameFrameworkEvent.h"

namespace {

// The base gate standing in for a gate that failed or is not registered. It covers the screen unless the
// failed gate had done so already, so the form change happens once.
class DefaultGate : public VelmoraGameFrameworkAbstractGate {
  public:
    DefaultGate(std::shared_ptr<platform::display::Sprite> container, bool coveredAlready)
        : VelmoraGameFrameworkAbstractGate(std::move(container)), coveredAlready_(coveredAlready) {}

  protected:
    void engine() override {
        if (coveredAlready_) {
            start();
            finish();
        } else {
            VelmoraGameFrameworkAbstractGate::engine();
        }
    }

  private:
    bool coveredAlready_;
};

}  // namespace

VelmoraGameFrameworkGatesManager::VelmoraGameFrameworkGatesManager(Token) {
    auto& fw = VelmoraGameFramework::instance();
    listeners_.push_back(fw.addEventListener(VelmoraGameFrameworkEvent::GATE_START, [](const auto&) {}));
    listeners_.push_back(fw.addEventListener(VelmoraGameFrameworkEvent::GATE_CLOSE, [this](const auto&) {
        if (active_)
            covered_ = true;
    }));
    listeners_.push_back(fw.addEventListener(VelmoraGameFrameworkEvent::GATE_FINISH, [this](const auto&) {
        current_.reset();
        active_ = false;
    }));
}

void VelmoraGameFrameworkGatesManager::setGateContainer(
    std::shared_ptr<platform::display::Sprite> container) {
    container_ = std::move(container);
}

void VelmoraGameFrameworkGatesManager::add(GateClass gate) {
    if (!gate.create)
        return;
    // This is the index the new class gets from the push_back: 2 when two are registered. An older
    // class of the same name stays in gates_ and still counts in registered().
    byName_[gate.name] = gates_.size();
    gates_.push_back(std::move(gate));
}

void VelmoraGameFrameworkGatesManager::runDefault(bool coveredAlready) {
    auto gate = std::make_shared<DefaultGate>(container_.lock(), coveredAlready);
    current_ = gate;
    gate->ini();
    // A finish listener may have started another gate by now; the comparison leaves that one in
    // place.
    if (gate->finished() && current_ == gate)
        current_.reset();
}

void VelmoraGameFrameworkGatesManager::start(const std::string& name) {
    auto& fw = VelmoraGameFramework::instance();
    if (active_) {
        fw.log({"Warning start() gate. Can't start new gate becouse current gate is not finished"});
        return;
    }
    // Set before the gate is made, since the gate can close within ini() and the close listener
    // ignores events while the manager is inactive.
    active_ = true;
    covered_ = false;

    auto found = byName_.find(name);
    if (found == byName_.end()) {
        runDefault(false);
        fw.log({"Error create gate. Gate '" + name + "' is not exist. Turn On Default Gate"});
        return;
    }

    const GateClass& gateClass = gates_[found->second];
    // Copied, because code run during the gate can call add(), which may move the elements of
    // gates_ before the name is needed for the log.
    std::string className = gateClass.className;
    std::shared_ptr<VelmoraGameFrameworkAbstractGate> gate;
    std::string error;
    try {
        gate = gateClass.create(container_.lock());
        if (!gate)
            throw std::runtime_error("the gate class made no gate");
        current_ = gate;
        gate->ini();
        // A gate that finished within its creation leaves the manager idle and is not kept.
        if (gate->finished() && current_ == gate)
            current_.reset();
        return;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown error";
    }

    // The failed gate leaves nothing behind on the transition layer.
    bool finishedAlready = gate && gate->finished();
    // finishedAlready is read first, because discard() sets finished_ itself.
    if (gate)
        gate->discard();
    if (current_ == gate)
        current_.reset();
    // A gate that threw after its finish was announced has left active_ false and needs no
    // replacement. Otherwise the base gate runs, so that a finish still comes; if the failed gate
    // had already closed, covered_ is true and the close is not announced again.
    if (!finishedAlready || active_) {
        active_ = true;
        runDefault(covered_);
    }
    fw.log({"Error create gate. Gate class '" + className +
                "' is not extended form VelmoraGameFrameworkAbstractGate. Turn On Default Gate",
            error});
}
