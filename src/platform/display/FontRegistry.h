#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

struct _TTF_Font;

namespace platform::display {

// Font family names mapped to TrueType files (Latin and Cyrillic). Text fields name a family; an
// unknown family falls back to the default one, with one log line per unknown name. By default
// "DejaVu Sans" (the Debian fonts-dejavu-core files) is registered and is the default family; the
// game's font configuration maps its own names onto files later.
class FontRegistry {
  public:
    static FontRegistry& shared();

    FontRegistry();
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // `boldPath` may be empty: bold text is then drawn with the regular file in a bold style.
    void registerFont(const std::string& family, const std::string& regularPath,
                      const std::string& boldPath = {});
    void setDefaultFamily(const std::string& family);
    const std::string& defaultFamily() const { return default_; }
    bool hasFamily(std::string_view family) const;

    // The file for a family and weight (after the fallback), and whether that file is a bold face.
    std::string resolve(std::string_view family, bool bold, bool* boldFace = nullptr);

    // An open font of that file and whole point size, kept open for reuse; null (with a log line) when
    // the file cannot be opened.
    _TTF_Font* open(const std::string& path, int pointSize);

  private:
    struct Family {
        std::string regular;
        std::string bold;
    };
    std::map<std::string, Family, std::less<>> families_;
    std::string default_;
    std::set<std::string, std::less<>> warned_;
    std::map<std::pair<std::string, int>, _TTF_Font*> open_;
    std::set<std::string> failed_;
};

}  // namespace platform::display
