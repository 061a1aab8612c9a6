/*
 * Keeps the process's one environment in a function-local static, built with defaults on first
 * use. install() fills the gaps of the new environment before assigning it over the old one, so
 * readers of current() find queue, clock, random and memory set.
 */
#include "tavril/VelmoraEnvironment.h"

#include <random>

#include "platform/base/HeapStats.h"

namespace {

void fillDefaults(VelmoraEnvironment& env) {
    if (!env.queue)
        env.queue = &platform::MainQueue::main();
    if (!env.clock)
        env.clock = std::make_shared<platform::SteadyClock>();
    if (!env.random) {
        // The engine is shared, so copies of the function draw from one sequence.
        auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
        env.random = [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
    }
    if (!env.memory) {
        env.memory = [] {
            const platform::HeapStats heap = platform::heapStats();
            return VelmoraEnvironment::Memory{heap.freeBytes, heap.totalBytes};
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
