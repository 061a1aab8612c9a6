#pragma once

namespace platform {

// Makes every later SDL start-up use the offscreen video driver and the dummy audio driver, whatever
// the environment says: a run that needs no display and no sound device. Call before SDL starts.
void selectHeadlessSdlDrivers();

}  // namespace platform
