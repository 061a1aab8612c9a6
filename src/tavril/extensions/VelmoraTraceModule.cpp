/*
 * Turns lists of JSON values into lines of text and sends them to two outputs that are gated
 * separately. The platform log receives a line when its category is in the enabled list, while the
 * on-screen area receives messages under "console" once iniLogArea() has created it. Both outputs
 * build their lines from text(). The area's whole content is kept in areaText_ and handed over
 * again after each message. Its position follows from open_ and the two edges stored at creation,
 * so toggle() flips the flag and place() applies it.
 */
#include "tavril/extensions/VelmoraTraceModule.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "VelmoraGameFrameworkAddons.h"
#include "platform/base/Log.h"
#include "platform/base/NumberChars.h"
#include "tavril/IDisplayLayer.h"
#include "tavril/ViewRectangle.h"

namespace {

std::string numberText(double v) {
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0)
        return "0";  // also -0
    char buf[64];
    // Whole numbers below 1e21 are written out in full, so 1e20 gives 1 followed by 20 zeros; at
    // most 21 digits and a sign fit the buffer easily.
    if (std::trunc(v) == v && std::fabs(v) < 1e21) {
        auto r = platform::toCharsFixed(buf, buf + sizeof buf, v, 0);
        return std::string(buf, r.ptr);
    }
    auto r = platform::toChars(buf, buf + sizeof buf, v);  // shortest text that reads back the same
    return std::string(buf, r.ptr);
}

}  // namespace

void VelmoraTraceModule::enableCategory(const std::string& name) {
    arr_.push_back(name);
}

// A name enabled twice stays enabled after one call, since a single entry goes.
void VelmoraTraceModule::disableCategory(const std::string& name) {
    auto it = std::find(arr_.begin(), arr_.end(), name);
    if (it != arr_.end())
        arr_.erase(it);
}

bool VelmoraTraceModule::isEnabled(std::string_view category) const {
    return std::find(arr_.begin(), arr_.end(), category) != arr_.end();
}

std::string VelmoraTraceModule::text(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return value.get_ref<const std::string&>();
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float:
            return numberText(value.get<double>());
        // Nested lists flatten because the inner text has no brackets: [1,[2,3]] gives "1,2,3",
        // and an empty list gives the empty text.
        case nlohmann::json::value_t::array: {
            std::string out;
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i)
                    out += ',';
                out += text(value[i]);
            }
            return out;
        }
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            return "null";
        // Objects end up here and are written as compact JSON.
        default:
            return value.dump();
    }
}

void VelmoraTraceModule::log(std::string_view category, const std::vector<nlohmann::json>& values) {
    try {
        if (isEnabled(category)) {
            std::string line;
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (i)
                    line += ' ';
                line += text(values[i]);
            }
            platform::log(category, line);
        }
        // The same values read differently here: 1 and "a" give "console,1,a" on screen but "1 a"
        // in the platform log.
        if (category == CONSOLE && area_) {
            std::string line(category);
            for (const auto& v : values) {
                line += ',';
                line += text(v);
            }
            areaText_ += line;
            areaText_ += '\n';
            area_->setText(areaText_);
        }
    } catch (...) {
        // Logging never fails its caller.
    }
}

void VelmoraTraceModule::iniLogArea() {
    if (!VelmoraGameFrameworkAddons::exists())
        return;
    auto& addons = VelmoraGameFrameworkAddons::instance();
    if (!addons.tavril())
        return;
    const double left = addons.left();
    const double top = addons.top();
    // The edges become a position and a size: left -10 and right 110 give a width of 120.
    iniLogArea(*addons.tavril(), ViewRectangle{left, top, addons.right() - left, addons.bottom() - top});
}

void VelmoraTraceModule::iniLogArea(IDisplayLayer& layer, const ViewRectangle& visible) {
    if (area_ || !layer.hasStage())
        return;
    const double w = visible.width;
    const double h = visible.height;
    auto area = layer.createLogArea(w, h);
    if (!area)
        return;
    area_ = std::move(area);
    left_ = visible.x;
    right_ = visible.x + visible.width;
    areaText_ = "log";
    area_->setText(areaText_);
    area_->onBackdropTouchEnded = [this](double stageY) { backdropTouchEnded(stageY); };
    // With open_ still at its initial true, this call turns it false and moves the new area to its
    // closed place.
    toggle();
}

void VelmoraTraceModule::toggle() {
    open_ = !open_;
    place();
}

void VelmoraTraceModule::backdropTouchEnded(double stageY) {
    // The limit is exclusive: 9.9 toggles, 10 does not.
    if (stageY < 10)
        toggle();
}

// With edges 0 and 800, open passes 20, 0 and 0.5, closed passes 810, 790 and 0.0.
void VelmoraTraceModule::place() {
    if (!area_)
        return;
    if (open_) {
        area_->place(left_ + 20, left_, 0.5);
    } else {
        area_->place(right_ + 10, right_ - 10, 0.0);
    }
}
