// Particle configurations as the particle depositary reads them.
#include "fuzz/FuzzInput.h"
#include "platform/display/particles/ParticleConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    auto config = platform::display::particles::ParticleConfig::parse(fuzz::text(data, size));
    if (config)
        (void)config->emissionRate();
    return 0;
}
