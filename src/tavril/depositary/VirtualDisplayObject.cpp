/*
 * Reads one JSON layout record and builds a tree of wrappers over its child records, without
 * copying any of the JSON. Control runs in a loop: a constructor calls setObject(), which calls
 * build(), which constructs one wrapper per child, one level deeper. The wrappers share ownership
 * of the record they were built from, so a child kept by a caller stays readable after its parent
 * is gone. The value getters go back to the record on each call through numberOf() and textOf(),
 * so only the child list and the name map have to be rebuilt when the record changes.
 */
#include "tavril/depositary/VirtualDisplayObject.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "tavril/extensions/VelmoraTraceModule.h"

namespace {

// params() returns a reference, so its fallback has to outlive the call; a function-local static
// does.
const nlohmann::json& emptyRecord() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

double toDouble(const nlohmann::json& value) {
    if (value.is_number())
        return value.get<double>();
    return std::numeric_limits<double>::quiet_NaN();
}

// Overwrites the field only with a finite number, so a missing or mistyped key leaves the preset
// that fontFilters() put there. Whole-number fields go through toInt(): a quality of 2.5 becomes
// 3, while a negative colour is refused and the preset stays.
template <class T>
void copyNumber(const nlohmann::json& entry, const char* key, T& field) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number())
        return;
    const double v = it->get<double>();
    if (!std::isfinite(v))
        return;
    if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0 || v > static_cast<double>(std::numeric_limits<T>::max()))
                return;
        }
        field = static_cast<T>(VirtualDisplayObject::toInt(v));
    } else {
        field = static_cast<T>(v);
    }
}

void copyFlag(const nlohmann::json& entry, const char* key, bool& field) {
    auto it = entry.find(key);
    if (it != entry.end() && it->is_boolean())
        field = it->get<bool>();
}

}  // namespace

VirtualDisplayObject::VirtualDisplayObject() : record_(std::make_shared<const Record>(Record::object())) {}

VirtualDisplayObject::VirtualDisplayObject(RecordPtr record) {
    setObject(std::move(record));
}

// depth_ is set in the initialiser list because setObject() runs build(), which already reads it.
VirtualDisplayObject::VirtualDisplayObject(RecordPtr record, int depth) : depth_(depth) {
    setObject(std::move(record));
}

std::shared_ptr<VirtualDisplayObject> VirtualDisplayObject::cloneByObject(RecordPtr record) {
    return std::make_shared<VirtualDisplayObject>(std::move(record));
}

void VirtualDisplayObject::setObject(RecordPtr record) {
    // record_ is never null after this line, which is why the getters dereference it without a
    // check.
    record_ = record ? std::move(record) : std::make_shared<const Record>(Record::object());
    build();
}

void VirtualDisplayObject::build() {
    children_.clear();
    byName_.clear();
    // type() gives 0 for a missing or malformed "t", so such a record is treated as a clip and its
    // children are built.
    if (type() != 0 || !record_->is_object())
        return;
    auto ch = record_->find("ch");
    if (ch == record_->end() || !ch->is_array())
        return;
    // The wrapped root has depth 0, so levels 1 to 64 are built and a wrapper at depth 64 drops
    // its own children. This also bounds the recursion through the constructor.
    if (depth_ >= MAX_DEPTH) {
        if (!ch->empty())
            VelmoraTraceModule::instance().log({"Error VirtualDisplayObject: children nested deeper than " +
                                                std::to_string(MAX_DEPTH) + " levels are left out, below '" +
                                                className() + "'"});
        return;
    }
    // The pointer made for a child aims at the entry inside the array but counts as an owner of
    // the parent's record. Plain new is used because the constructor taking a depth is private,
    // out of reach of std::make_shared.
    for (const auto& entry : *ch) {
        // Each child shares the ownership of the whole record.
        std::shared_ptr<VirtualDisplayObject> child(
            new VirtualDisplayObject(RecordPtr(record_, &entry), depth_ + 1));
        // A child without a name text is no answer to any name (not even the empty one).
        auto n = entry.find("n");  // end() for an entry that is no object
        // The map entry is written before the pointer is moved into children_, as child is null
        // afterwards. With two children named "a", both stay in children_ and the map keeps the
        // second.
        if (n != entry.end() && n->is_string())
            byName_[child->name()] = child;
        children_.push_back(std::move(child));
    }
}

std::uint32_t VirtualDisplayObject::type() const {
    const double t = numberOf("t");
    // The range is tested before the cast, since converting an out-of-range double to an integer
    // is undefined. 2.0 gives 2, while 2.5, -1 and 4294967296 give 0.
    if (!std::isfinite(t) || t < 0 || t != std::floor(t) || t > std::numeric_limits<std::uint32_t>::max())
        return 0;
    return static_cast<std::uint32_t>(t);
}

const VirtualDisplayObject::Record& VirtualDisplayObject::params() const {
    if (record_->is_object()) {
        auto it = record_->find("pr");
        if (it != record_->end() && it->is_object())
            return *it;
    }
    return emptyRecord();
}

std::vector<VirtualDisplayObject::FontFilter> VirtualDisplayObject::fontFilters() const {
    std::vector<FontFilter> filters;
    if (!record_->is_object())
        return filters;
    auto ff = record_->find("ff");
    if (ff == record_->end() || !ff->is_array())
        return filters;
    for (const auto& entry : *ff) {
        if (!entry.is_object())
            continue;
        auto cls = entry.find("class");
        if (cls == entry.end() || !cls->is_string())
            continue;
        FontFilter f;
        const std::string kind = cls->get<std::string>();
        if (kind == DROP_SHADOW_FILTER) {
            // The runtime's defaults for a drop shadow.
            f.kind = FontFilter::Kind::DropShadow;
            f.color = 0x000000;
            f.blurX = f.blurY = 4;
            f.distance = 4;
            f.angle = 45;
        } else if (kind == GLOW_FILTER) {
            f.kind = FontFilter::Kind::Glow;
            f.color = 0xFF0000;
            f.blurX = f.blurY = 6;
            f.strength = 2;
        } else {
            continue;
        }
        // The presets above are now overridden key by key: a glow entry holding only blurX 3 ends
        // with blurX 3, blurY 6, strength 2 and alpha 1.
        copyNumber(entry, "color", f.color);
        copyNumber(entry, "alpha", f.alpha);
        copyNumber(entry, "blurX", f.blurX);
        copyNumber(entry, "blurY", f.blurY);
        copyNumber(entry, "strength", f.strength);
        copyNumber(entry, "quality", f.quality);
        copyFlag(entry, "inner", f.inner);
        copyFlag(entry, "knockout", f.knockout);
        if (f.kind == FontFilter::Kind::DropShadow) {
            copyNumber(entry, "distance", f.distance);
            copyNumber(entry, "angle", f.angle);
            copyFlag(entry, "hideObject", f.hideObject);
        }
        filters.push_back(f);
    }
    return filters;
}

std::shared_ptr<VirtualDisplayObject> VirtualDisplayObject::getChildrenByName(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

double VirtualDisplayObject::numberOf(const char* key) const {
    if (!record_->is_object())
        return std::numeric_limits<double>::quiet_NaN();
    auto it = record_->find(key);
    return it == record_->end() ? std::numeric_limits<double>::quiet_NaN() : toDouble(*it);
}

// The limit is inclusive and applies to the magnitude, so a scale of -100 passes and 100.5 is
// logged. A missing number returns NaN silently, but an infinity is logged like any other excess.
double VirtualDisplayObject::limitedNumberOf(const char* key, double limit) const {
    const double v = numberOf(key);
    if (std::isfinite(v) && std::abs(v) <= limit)
        return v;
    if (!std::isnan(v))
        VelmoraTraceModule::instance().log({std::string("Error VirtualDisplayObject: '") + key + "' of '" +
                                                name() + "' is out of range and not used",
                                            v});
    return std::numeric_limits<double>::quiet_NaN();
}

double VirtualDisplayObject::numberOr(const char* key, double fallback) const {
    const double v = numberOf(key);
    return std::isfinite(v) ? v : fallback;
}

std::string VirtualDisplayObject::textOf(const char* key) const {
    if (!record_->is_object())
        return {};
    auto it = record_->find(key);
    if (it == record_->end() || !it->is_string())
        return {};
    return it->get<std::string>();
}

int VirtualDisplayObject::toInt(double value, int fallback) {
    if (!std::isfinite(value))
        return fallback;
    // Rounding comes before the clamp, and the clamp before the cast, so the cast always fits: 2.5
    // gives 3, -2.5 gives -3, and 3e9 gives 2147483647.
    const double r = std::round(value);
    if (r <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (r >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}
