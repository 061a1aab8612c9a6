// Linked into every test executable: tests run headless unless the caller chose drivers itself, and
// fixtures find the source and build folders through TB_SOURCE_DIR and TB_BINARY_DIR.
#include <cstdlib>

namespace {

struct HeadlessEnvironment {
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("TB_SOURCE_DIR", TB_SOURCE_DIR, 0);
        setenv("TB_BINARY_DIR", TB_BINARY_DIR, 0);
    }
};

const HeadlessEnvironment headless;

}  // namespace
