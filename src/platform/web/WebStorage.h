#pragma once

namespace platform::web {

// The saved games in the browser's persistent storage. The page's start-up script (web/pre.js) mounts
// IndexedDB over kDataDir and reads it back before the program starts; install() makes every store write
// and every file kept aside flush that folder to IndexedDB once it has landed. Flushes never overlap: one
// asked for while another runs follows it.
class WebStorage {
  public:
    static constexpr const char* kDataDir = "/trufflebash";

    static void install();
};

}  // namespace platform::web
