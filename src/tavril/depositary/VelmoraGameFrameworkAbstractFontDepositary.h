#pragma once

#include <string>
#include <vector>

// Registers font families with the display layer's text fields when it is created; it has no name, no
// events and no lookups. Each family name the data uses is mapped onto one TrueType file (used for
// regular and bold text alike).
class VelmoraGameFrameworkAbstractFontDepositary {
  public:
    // A file that does not exist is logged ("Error" and the file) and nothing is registered.
    VelmoraGameFrameworkAbstractFontDepositary(std::vector<std::string> families, std::string ttfPath);
    virtual ~VelmoraGameFrameworkAbstractFontDepositary() = default;

    const std::vector<std::string>& families() const { return families_; }
    const std::string& file() const { return file_; }
    bool registered() const { return registered_; }

  private:
    std::vector<std::string> families_;
    std::string file_;
    bool registered_ = false;
};
