#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "view/levelElements/settings/AdapterLevelElement.h"

// The spawner's behaviour: at a fixed interval it creates a level element of a class picked at random
// from its list, 50 units left of and above its main body, and can launch it along its own rotation.
// Everything comes from the instance name (see Settings::parse).
//
// It never spawns without a class, without an interval above 0, with a count of 0 or below (other than
// the unlimited -1), or once its element is disabled: the tick that finds it disabled (the level won or
// lost) spawns nothing and ends the spawner for good.
class AdapterLevelElementRandomCreation : public AdapterLevelElement {
  public:
    struct Settings {
        std::vector<std::string> arrLeIds;     // classes to pick from, with repeats
        std::vector<std::string> arrIncluded;  // classes whose elements start with their force on
        double interval = std::numeric_limits<double>::quiet_NaN();
        double forcePower = std::numeric_limits<double>::quiet_NaN();
        int countElems = -1;  // spawns left; -1: no limit

        // The name split at "_"; each piece is tested, in any case, for each word in turn and a later
        // piece of a kind replaces an earlier one:
        // - "assetlevelElement": a class, the piece without its first "Asset" (and, when it holds
        //   "included", without its first "included", the class then also being included);
        // - "inteval": A "f" B, the interval A.B seconds (B without its leading zeros; A alone when B is 0);
        // - "force": the launch impulse; "count": the number of spawns.
        static Settings parse(const std::string& name);
    };

    using AdapterLevelElement::AdapterLevelElement;

    void initSettings() override;
    void destroy(bool removeFromStage = false) override;

    const Settings& settings() const { return settings_; }
    double time() const { return time_; }

  protected:
    void tickTimer(double step) override;

  private:
    void createElementFromArrayIds();
    bool checkIncludedLe(const std::string& name) const;

    Settings settings_;
    double time_ = std::numeric_limits<double>::quiet_NaN();
};
