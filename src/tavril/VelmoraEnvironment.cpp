#include "tavril/VelmoraEnvironment.h"

#include <malloc.h>

#include <random>

namespace {

void fillDefaults(VelmoraEnvironment& env) {
    if (!env.queue)
        env.queue = &platform::MainQueue::main();
    if (!env.clock)
        env.clock = std::make_shared<platform::SteadyClock>();
    if (!env.random) {
        auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
        env.random = [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
    }
    if (!env.memory) {
        env.memory = [] {
            const struct mallinfo2 info = mallinfo2();
            return VelmoraEnvironment::Memory{static_cast<double>(info.fordblks),
                                              static_cast<double>(info.arena + info.hblkhd)};
        };
    }
}

VelmoraEnvironment& slot() {
    static VelmoraEnvironment env = [] {
        VelmoraEnvironment defaults;
        fillDefaults(defaults);
        return defaults;
    }();
    return env;
}

}  // namespace

const VelmoraEnvironment& VelmoraEnvironment::current() {
    return slot();
}

void VelmoraEnvironment::install(VelmoraEnvironment environment) {
    fillDefaults(environment);
    slot() = std::move(environment);
}
