// The sound manifest of the media depositary: every entry it accepts must name a path inside the folder
// of the manifest.
#include "fuzz/FuzzInput.h"
#include "tavril/depositary/VelmoraGameFrameworkAbstractMediaDepositary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    const std::string folder = "dep/snd/";
    auto entries = VelmoraGameFrameworkAbstractMediaDepositary::readManifest(fuzz::text(data, size),
                                                                             folder + "sounds.json", "fuzz");
    if (!entries)
        return 0;
    for (const auto& [linkage, path] : *entries) {
        if (path.compare(0, folder.size(), folder) != 0 || path.find("/../") != std::string::npos ||
            path.find('\\') != std::string::npos)
            __builtin_trap();  // a sound path that leaves the sound folder
    }
    return 0;
}
