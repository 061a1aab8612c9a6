#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/base/Clock.h"
#include "platform/base/MainQueue.h"
#include "platform/runtime/PlatformProfile.h"

// What the framework takes from its surroundings instead of reading it itself: the platform facts, where
// the stores live, where the package's files are, time, randomness and memory figures, and the queue that
// loader completions come through.
//
// The application installs one before anything uses the framework; the framework's single objects read it
// when they are created. Tests install their own (a temporary data folder, a hand-made profile, a fixed
// random source) and reset the single objects so the next use builds them afresh.
struct VelmoraEnvironment {
    struct Memory {
        double freeBytes = 0;
        double totalBytes = 0;
    };

    platform::PlatformProfile profile;
    std::filesystem::path dataDir;     // the local stores
    std::filesystem::path packageDir;  // "app:/" and relative load paths
    platform::MainQueue* queue = &platform::MainQueue::main();
    std::shared_ptr<platform::Clock> clock = std::make_shared<platform::SteadyClock>();
    std::function<double()> random;  // 0 (included) to 1 (excluded)
    std::function<Memory()> memory;  // the process's heap figures
    std::string moreGamesUrl;        // the more-games list address setting
    std::string promoHost;           // scheme and host of the interstitial settings ("promo.xml")
    std::string graphBase;           // the social network's graph address, ending in "/"

    // The environment in use; a default one (empty profile, current folder) until install().
    static const VelmoraEnvironment& current();
    // Replaces the environment. Missing functions get the defaults (a seeded generator, the heap's figures).
    static void install(VelmoraEnvironment environment);
};
