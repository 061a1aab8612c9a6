// The level runner's script reader, as the runner reads a script file, and the touches it plays from it.
#include "LevelScript.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    std::string error;
    auto script = LevelScript::parse(fuzz::text(data, size), error);
    if (!script) {
        if (error.empty())
            __builtin_trap();  // a refused script always says why
        return 0;
    }
    // Every touch lies in the design space, and the last one lifts at the script's last tick.
    const auto touches = script->touches();
    for (const auto& [tick, list] : touches)
        for (const auto& t : list)
            if (!(t.x >= 0 && t.x <= LevelScript::DESIGN_WIDTH && t.y >= 0 &&
                  t.y <= LevelScript::DESIGN_HEIGHT))
                __builtin_trap();
    if ((touches.empty() ? 0 : touches.rbegin()->first) != script->lastTick())
        __builtin_trap();
    return 0;
}
