#pragma once

// The gameplay's static settings: the play field's screen offsets and two debug switches.
class GlobalSettings {
  public:
    static constexpr float getScreenYOffSet() { return 170; }
    static constexpr float getScreenXOffSet() { return 170; }
    // The level build opens the help pop-up only while this is on; nothing turns it on.
    static inline bool showHelp = false;
    static constexpr bool useBitmapDebugger = false;
};
