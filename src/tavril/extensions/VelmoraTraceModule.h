#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "tavril/ILogAreaView.h"
#include "tavril/VelmoraSingleton.h"

class IDisplayLayer;
struct ViewRectangle;

// The framework's log, by category. Only categories that have been enabled are written: one line per
// message through platform::log, on the channel named after the category, holding the texts of the
// values separated by single spaces (so the whole debug line reads "<category> <values...>").
//
// Value texts: a text unchanged; a number in its shortest decimal form ("1", "0.5",
// "0.30000000000000004"); a Boolean "true"/"false"; a list the texts of its items joined by commas
// without spaces; null "null".
//
// Messages under "console" are also appended, comma-joined, to the on-screen log area once iniLogArea()
// has made it, whether or not "console" is enabled.
class VelmoraTraceModule : public VelmoraSingleton<VelmoraTraceModule> {
  public:
    static constexpr const char* SYSTEM = "system";
    static constexpr const char* CONSOLE = "console";

    explicit VelmoraTraceModule(Token) {}

    // Appends the name to the enabled list, also when it is there already.
    void enableCategory(const std::string& name);
    // Removes the first entry equal to the name; nothing when there is none.
    void disableCategory(const std::string& name);
    bool isEnabled(std::string_view category) const;
    const std::vector<std::string>& enabledCategories() const { return arr_; }

    // A message of any number of values under the category. Never fails.
    void log(std::string_view category, const std::vector<nlohmann::json>& values);
    // The same under "system".
    void log(const std::vector<nlohmann::json>& values) { log(SYSTEM, values); }

    // The text of one value as it appears in a message.
    static std::string text(const nlohmann::json& value);

    // Makes the on-screen log area on the add-ons' display layer, sized to the visible part of the design
    // space (the add-ons' edges), and closes it. Nothing when there is no layer with a stage yet or the
    // area exists.
    void iniLogArea();
    // The same on a given layer and visible rectangle (design units).
    void iniLogArea(IDisplayLayer& layer, const ViewRectangle& visible);

    bool hasLogArea() const { return area_ != nullptr; }
    bool isOpen() const { return open_; }
    const std::string& logAreaText() const { return areaText_; }
    // Opens a closed area, closes an open one.
    void toggle();
    // A touch on the backdrop that ended at this stage y: toggles within the top 10 units.
    void backdropTouchEnded(double stageY);

  private:
    void place();

    std::unique_ptr<ILogAreaView> area_;
    std::string areaText_;
    double left_ = 0;
    double right_ = 0;
    bool open_ = true;
    std::vector<std::string> arr_;
};
