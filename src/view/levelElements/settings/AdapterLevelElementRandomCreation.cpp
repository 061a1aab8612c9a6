/*
 * Reads a spawner's settings out of its element's id and creates elements beside it at a steady
 * interval. initSettings parses the id and starts the countdown; tickTimer runs it down, calls
 * createElementFromArrayIds at its end and starts it again. NaN in time_ means the countdown is
 * off, which is how a bad interval and destroy both stop the spawning.
 */
#include "view/levelElements/settings/AdapterLevelElementRandomCreation.h"

#include <algorithm>
#include <cctype>

#include "model/GlobalSettings.h"
#include "model/PhysicsWorldModel.h"
#include "platform/physics/Body.h"
#include "tavril/VelmoraEnvironment.h"
#include "view/levelElements/LevelElement.h"
#include "view/levelElements/settings/InstanceNames.h"

namespace {

std::string lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool holds(const std::string& piece, const std::string& word) {
    return lower(piece).find(lower(word)) != std::string::npos;
}

// The piece without the first exact occurrence of the word (unchanged when it has none in that case).
std::string without(std::string piece, const std::string& word) {
    if (auto at = piece.find(word); at != std::string::npos)
        piece.erase(at, word.size());
    return piece;
}

}  // namespace

AdapterLevelElementRandomCreation::Settings AdapterLevelElementRandomCreation::Settings::parse(
    const std::string& name) {
    Settings s;
    for (const auto& piece : InstanceNames::pieces(name)) {
        if (holds(piece, "assetlevelElement")) {
            // "AssetLevelElementStoneincluded" becomes "LevelElementStone" and goes into both
            // lists. A class named in several pieces is listed several times, which raises its
            // chance of being drawn.
            std::string cls = without(piece, "Asset");
            if (holds(cls, "included")) {
                cls = without(cls, "included");
                s.arrIncluded.push_back(cls);
            }
            s.arrLeIds.push_back(cls);
        }
        if (holds(piece, "inteval")) {
            const std::string rest = without(piece, "inteval");
            // The letter f stands in for the decimal point: "inteval2f5" leaves "2f5", giving a =
            // 2, b = 5 and the text "2.5". Without an f, b is 0 and the text is a alone. A second
            // f ends the fraction; when there is none, the oversized length makes substr take the
            // rest.
            const auto f = rest.find('f');
            const int a = InstanceNames::wholeNumber(rest.substr(0, f));
            const int b = f == std::string::npos
                              ? 0
                              : InstanceNames::wholeNumber(rest.substr(f + 1, rest.find('f', f + 1) - f - 1));
            const std::string text = std::to_string(a) + (b > 0 ? "." + std::to_string(b) : "");
            s.interval = InstanceNames::number(text);
        }
        if (holds(piece, "force"))
            s.forcePower = InstanceNames::wholeNumber(without(piece, "force"));
        if (holds(piece, "count"))
            s.countElems = InstanceNames::wholeNumber(without(piece, "count"));
    }
    return s;
}

void AdapterLevelElementRandomCreation::initSettings() {
    auto el = levelElement();
    if (!el)
        return;
    settings_ = Settings::parse(el->id());
    // An interval that is not above 0 would spawn on every tick without end: such a spawner never spawns.
    time_ = settings_.interval > 0 ? settings_.interval : std::numeric_limits<double>::quiet_NaN();
}

void AdapterLevelElementRandomCreation::destroy(bool removeFromStage) {
    // Switches the countdown off before the adapter leaves the registry.
    time_ = std::numeric_limits<double>::quiet_NaN();
    AdapterLevelElement::destroy(removeFromStage);
}

void AdapterLevelElementRandomCreation::tickTimer(double step) {
    AdapterLevelElement::tickTimer(step);
    if (isDestroyed())
        return;
    auto el = levelElement();
    // A won or lost level disables its elements: from that tick on nothing spawns.
    if (!el || !el->enabledElement()) {
        destroy(true);
        return;
    }
    const int count = settings_.countElems;
    // A count of -1 spawns without limit and 0 means used up: a count of 2 allows two rounds and
    // then stops.
    if (!std::isnan(time_) && (count == -1 || count > 0)) {
        if (time_ <= 0) {
            createElementFromArrayIds();
            // The overshoot is not carried over. With an interval of 1 and steps of 0.4 the
            // countdown goes 0.6, 0.2, -0.2, and the fourth tick spawns and starts again from 1.
            // The count below drops even if nothing could be created.
            time_ = settings_.interval;
            if (settings_.countElems > 0)
                --settings_.countElems;
        } else {
            time_ -= step;
        }
    }
}

bool AdapterLevelElementRandomCreation::checkIncludedLe(const std::string& name) const {
    const auto& inc = settings_.arrIncluded;
    // Matches by name alone, so one "included" piece marks every listing of that class.
    return std::find(inc.begin(), inc.end(), name) != inc.end();
}

void AdapterLevelElementRandomCreation::createElementFromArrayIds() {
    auto el = levelElement();
    auto world = phWorldModel();
    const auto& ids = settings_.arrLeIds;
    if (!el || !world || ids.empty() || el->arrBodies().empty())
        return;
    const auto& random = VelmoraEnvironment::current().random;
    const double u = random ? random() : 0;
    // With three ids, 0.7 gives 2.1 and so index 2; a draw of 1 would give 3 and is held to 2.
    // With no random source the first id is used each time. The empty list was turned away above,
    // so size() - 1 cannot wrap.
    auto index = static_cast<std::size_t>(std::max(0.0, u * static_cast<double>(ids.size())));
    index = std::min(index, ids.size() - 1);
    // The new element's point is 50 left of and 50 above the spawner's main body, with the
    // screen's y offset taken off: a body at (300, 400) gives x = 250 and y = 350 less the offset.
    const auto p = el->arrBodies().front()->position();
    const platform::display::Point at{static_cast<float>(p.x - 50),
                                      static_cast<float>(p.y - 50 - GlobalSettings::getScreenYOffSet())};
    // A force that is not a finite number counts as no force.
    const double power = std::isfinite(settings_.forcePower) ? settings_.forcePower : 0;
    world->createLevelElementByParams(ids[index], el, at, checkIncludedLe(ids[index]), power);
}
