#pragma once

#include <string>

namespace atlaspacker {

// An SVG source that may be an animation template. A template declares its frame count on the
// root element (data-frames="12") and holds placeholders ${expression}; frame f of n is the text
// with every placeholder replaced by its value for the variables f (0-based frame), n (frame
// count) and t = f / n. A source without data-frames is one plain picture and is used as it is.
class SvgTemplate {
  public:
    // Throws std::runtime_error when data-frames is not a whole number from 1 to 9999.
    explicit SvgTemplate(std::string text);

    bool isAnimation() const { return frames_ > 0; }
    // 0 for a plain picture.
    int frames() const { return frames_; }

    // The SVG text of one frame (0-based). Throws std::runtime_error on a bad placeholder.
    std::string expand(int frame) const;

    // The region name of frame f of a clip: the name followed by the 1-based frame number,
    // zero-padded to four digits, so that name order is frame order ("AssetBomb0001").
    static std::string frameName(const std::string& name, int frame);

  private:
    std::string text_;
    int frames_ = 0;
};

}  // namespace atlaspacker
