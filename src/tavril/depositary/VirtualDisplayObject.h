#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// A layout record: an editor-drawn display object described as plain JSON data, and the reader around it.
//
// Record keys (all optional when reading):
//   t    kind: 0 clip or other object, 1 button, 2 text field
//   cl   class name            n    instance name
//   x,y  registration point in the parent      dxX,dyY  top-left corner of the picture in the parent
//   w,h  size in the parent (scale included, rotation 0)   sx,sy  scale   r  rotation in degrees
//   nf   frame count (clips)   pr   parameters object (clips)   ch  child records (clips)
//   fn,fs,fc,fa,txt,ff  text fields: font name, size, colour 0xRRGGBB, alignment, text, filters
//
// The reader is read-only: a record belongs to the table it was read from (a depositary's layout table
// lives for the whole process and is shared by every lookup), so nothing built from a record can change
// it. Child wrappers are built for kind 0 only; of several children with one name the last is mapped.
// Children nested deeper than MAX_DEPTH levels below the wrapped record are left out, with a log line.
//
// Numbers: an absent key, or one that does not hold a number, reads as not-a-number. Use toInt() (or
// numberOr()) before any integer conversion: NaN and infinities never reach one. A scale beyond
// ±MAX_SCALE, or a size or font size beyond ±MAX_SIZE, is refused with a log line and reads as
// not-a-number too, so callers apply their default. Texts: an absent key reads as an empty text, which
// matches no class or instance name.
class VirtualDisplayObject {
  public:
    using Record = nlohmann::json;
    using RecordPtr = std::shared_ptr<const Record>;

    // One filter of a text field, rebuilt from an `ff` entry. The entry's keys are copied onto the fields
    // of the same name; keys a filter cannot take (such as "class") are ignored.
    struct FontFilter {
        enum class Kind { DropShadow, Glow };
        Kind kind = Kind::Glow;
        std::uint32_t color = 0;
        double alpha = 1;
        double blurX = 0;
        double blurY = 0;
        double strength = 1;
        int quality = 1;
        double distance = 0;  // drop shadow only
        double angle = 0;     // degrees, drop shadow only
        bool inner = false;
        bool knockout = false;
        bool hideObject = false;  // drop shadow only
    };

    // Limits of what a record may hold (see above).
    static constexpr int MAX_DEPTH = 64;
    static constexpr double MAX_SCALE = 100;
    static constexpr double MAX_SIZE = 4096;

    // The short class names of the two filter kinds that are rebuilt.
    static constexpr const char* DROP_SHADOW_FILTER = "DropShadowFilter";
    static constexpr const char* GLOW_FILTER = "GlowFilter";

    // An empty wrapper (an empty record: kind 0, no children).
    VirtualDisplayObject();
    // Wraps the record without copying it; `record` keeps whatever owns it alive (an aliasing pointer into
    // a table does). A null record reads as empty.
    explicit VirtualDisplayObject(RecordPtr record);

    // A new wrapper around the given record, shared and not copied.
    static std::shared_ptr<VirtualDisplayObject> cloneByObject(RecordPtr record);

    // The record itself.
    const Record& object() const { return *record_; }
    const RecordPtr& objectPtr() const { return record_; }
    // Replaces the record and rebuilds the child wrappers and the name map.
    void setObject(RecordPtr record);

    // `t` as an unsigned number; 0 when absent or not a whole number from 0 up.
    std::uint32_t type() const;
    std::string className() const { return textOf("cl"); }
    std::string name() const { return textOf("n"); }
    double x() const { return numberOf("x"); }
    double y() const { return numberOf("y"); }
    double dxX() const { return numberOf("dxX"); }
    double dyY() const { return numberOf("dyY"); }
    double width() const { return limitedNumberOf("w", MAX_SIZE); }
    double height() const { return limitedNumberOf("h", MAX_SIZE); }
    double scaleX() const { return limitedNumberOf("sx", MAX_SCALE); }
    double scaleY() const { return limitedNumberOf("sy", MAX_SCALE); }
    double rotation() const { return numberOf("r"); }
    double totalFrames() const { return numberOf("nf"); }
    // `pr`; an empty object when absent or not an object.
    const Record& params() const;
    std::string text() const { return textOf("txt"); }
    std::string fontName() const { return textOf("fn"); }
    double fontSize() const { return limitedNumberOf("fs", MAX_SIZE); }
    double fontColor() const { return numberOf("fc"); }
    std::string fontAlign() const { return textOf("fa"); }
    // A new list on every call: one filter per `ff` entry whose "class" names a drop shadow or a glow, in
    // order; other entries are skipped.
    std::vector<FontFilter> fontFilters() const;

    // The child wrappers in record order (kind 0 only).
    const std::vector<std::shared_ptr<VirtualDisplayObject>>& childrens() const { return children_; }
    // The child of that name (the last of equal names), or null. Children whose record has no `n` text
    // are found by no name.
    std::shared_ptr<VirtualDisplayObject> getChildrenByName(const std::string& name) const;

    // The number under a key, or NaN (absent, null, not a number).
    double numberOf(const char* key) const;
    // The number under a key, or the fallback when it reads as NaN or is infinite.
    double numberOr(const char* key, double fallback) const;
    std::string textOf(const char* key) const;

    // A whole number for a record value: rounded half away from zero, the fallback for NaN or infinities,
    // clamped to the range of int.
    static int toInt(double value, int fallback = 0);

  private:
    VirtualDisplayObject(RecordPtr record, int depth);
    void build();
    // numberOf, or NaN with a log line when the value lies beyond ±limit.
    double limitedNumberOf(const char* key, double limit) const;

    RecordPtr record_;
    int depth_ = 0;
    std::vector<std::shared_ptr<VirtualDisplayObject>> children_;
    std::map<std::string, std::shared_ptr<VirtualDisplayObject>> byName_;
};
