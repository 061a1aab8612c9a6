/*
 * Checks a level table and returns a list of readable violations, empty when the table keeps the
 * rules. The check method sorts the keys into levels and composite templates, and a Checker goes
 * through each entry: first the shape of the root, then the children with their names, sizes,
 * places and pictures, then the totals of the level. The Checker carries on after most faults, so
 * one run reports many of them. It also remembers the first size and offset seen of each kind, so
 * a record can be judged against records of other levels. Gaps in a house are looked for last,
 * once the level numbers are known.
 */
#include "levels/LevelTableValidator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <regex>
#include <set>

namespace {

using json = nlohmann::json;

// A record must have exactly these keys: recordShape reports one that is absent as well as one
// that is not listed.
const std::vector<std::string> RECORD_KEYS = {"nf", "dyY", "t",  "sx",  "cl", "w", "ch", "x",
                                              "n",  "y",   "pr", "dxX", "sy", "h", "r"};

// The ranges the table's level children keep to.
constexpr double X_MIN = -198.35, X_MAX = 951.75, Y_MIN = -504.15, Y_MAX = 1514.7;
// These bound the size as stored, with the scale already in it, and both ends are allowed.
constexpr double W_MIN = 8, W_MAX = 380, H_MIN = 15, H_MAX = 246.65;
// This range lies within 0.0004 of 1, so it allows no visible stretching sideways.
constexpr double SX_MIN = 0.9996032855762195, SX_MAX = 1.000017840721755;
// The wide range is there for ropes; kindValues holds the other kinds to within 0.0004 of 1.
constexpr double SY_MIN = 0.7937469482421875, SY_MAX = 1.501525885186289;
// Where spawners stand: beyond one of the scene's edges.
constexpr double SPAWN_BOTTOM = 1347.15, SPAWN_TOP = -176, SPAWN_LEFT = -158.95, SPAWN_RIGHT = 932.5;
// The per-tick update removes elements this far beyond the 768 by 1364 stage.
constexpr double STAGE_W = 768, STAGE_H = 1364, OUT_OF_STAGE = 250;

// The search is case-sensitive and ignores word borders. So "top" is not found in "notCheckTop",
// which keeps the exemption words apart from the hold words, while "bot" is found in
// "stone_bottom".
bool has(const std::string& text, const std::string& word) {
    return text.find(word) != std::string::npos;
}

std::string lower(std::string text) {
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Empty pieces are kept, and the result has at least one piece even for an empty text, so a caller
// may read the first without a check. "random__force1" gives "random", "" and "force1".
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(by, from)) != std::string::npos; from = at + 1)
        pieces.push_back(text.substr(from, at - from));
    pieces.push_back(text.substr(from));
    return pieces;
}

// A missing or non-numeric value becomes NaN, for which comparisons such as == and <= are false.
// The rules are therefore written as "not (value is good)", so that a missing number fails them;
// turning one into "value is bad" would let it pass.
double num(const json& r, const char* key) {
    auto it = r.find(key);
    return it != r.end() && it->is_number() ? it->get<double>() : std::numeric_limits<double>::quiet_NaN();
}

// A missing text reads as empty here; recordShape is what reports that it is missing or of the
// wrong type.
std::string text(const json& r, const char* key) {
    auto it = r.find(key);
    return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns a reference, so the empty list has to be static to outlive the call. A value that is no
// object is fine too, since find gives the end for it.
const json& children(const json& r) {
    static const json none = json::array();
    auto it = r.find("ch");
    return it != r.end() && it->is_array() ? *it : none;
}

// The tolerance itself still counts as near, and NaN on either side gives false.
bool near(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance;
}

// 364.1 times 20 is 7282 and passes; 364.12 times 20 is 7282.4 and fails. The small tolerance lets
// through stored noise such as 329.90000000000003.
bool stepOf005(double v) {
    return near(v * 20, std::round(v * 20), 1e-6);
}

// The class without "Asset", as the level builder makes it.
std::string elementClass(const std::string& cl) {
    // Searching backwards from position 0 tests for a prefix: "AssetLevelElementBomb" becomes
    // "LevelElementBomb", and a name without the prefix stays as it is.
    return cl.rfind("Asset", 0) == 0 ? cl.substr(5) : cl;
}

bool isTemplateKey(const std::string& key) {
    for (const char* t : LevelTableValidator::TEMPLATES)
        if (key == t)
            return true;
    return false;
}

// The frame count each kind carries; every other kind has one.
int framesOf(const std::string& cls) {
    // The keys have no "Asset" prefix, so callers must pass the result of elementClass.
    static const std::map<std::string, int> frames = {
        {"LevelElementBomb", 75},           {"LevelElementBarrel", 75},
        {"LevelElementMine", 69},           {"LevelElementFireRocket", 60},
        {"LevelElementTeleport", 17},       {"LevelElementRocketHorizontal", 10},
        {"LevelElementRocketVertical", 6},  {"LevelElementResizeBigBox", 4},
        {"LevelElementResizeBigCircle", 4}, {"LevelElementSafeOne", 2},
        {"LevelElementSafeTwo", 2},         {"LevelElementSafeThree", 2},
        {"LevelElementAirPipe", 2}};
    auto it = frames.find(cls);
    return it == frames.end() ? 1 : it->second;
}

// The roles each composite kind finds among its parts (by substring of the part's name).
const std::vector<std::string>& rolesOf(const std::string& templateKey) {
    // Unlike the frame counts, these are keyed by the full table key, "Asset" included.
    static const std::map<std::string, std::vector<std::string>> roles = {
        {"AssetCompositeLevelElementSwing", {"triangle", "boardSwing", "littleBoxLeft", "littleBoxRight"}},
        {"AssetCompositeLevelElementCannonLeft", {"trunk", "wheelLeft", "wheelRight"}},
        {"AssetCompositeLevelElementCannonRight", {"trunk", "wheelLeft", "wheelRight"}},
        {"AssetCompositeLevelElementSimpleBarrow", {"board", "wheelLeft", "wheelRight"}},
        {"AssetCompositeLevelElementBarrowTr", {"board", "trLeft", "trRight", "wheelLeft", "wheelRight"}}};
    // A static empty list keeps the returned reference valid for a template without roles.
    static const std::vector<std::string> none;
    auto it = roles.find(templateKey);
    return it == roles.end() ? none : it->second;
}

// What a rope end looks for at its two ends; their names may carry the hold words.
bool ropeCanHold(const std::string& cls) {
    // Stones are not in the set, so "bot" in a stone's name is a fault, while a bomb may be called
    // "bomb_top".
    static const std::set<std::string> held = {
        "LevelElementBomb",   "LevelElementPlummet",     "LevelElementBalloon",       "LevelElementBoard",
        "LevelElementBarrel", "LevelElementBarrowBoard", "LevelElementConnectorChain"};
    return held.count(cls) > 0;
}

bool readsOnSwitch(const std::string& cls) {
    return has(cls, "Resize") || cls == "LevelElementAirPipe";
}

// Whether a record fits its picture's frame: the record's size with its scale undone, against the picture's
// frame. The resizable blocks' records carry the small size, their frames the grown one (twice as big).
bool frameFits(const std::string& cls, double w, double h, double sx, double sy,
               const LevelTableValidator::Frame& frame) {
    // A rope stored 150 high with a scale of 1.5 is compared as 100. A big resizable block stored
    // 50 wide is compared as 100 as well, because its frame shows the grown size. One unit of
    // difference is allowed.
    const double factor = has(cls, "ResizeBig") ? 2 : 1;
    return near(w / sx * factor, frame.width, 1) && near(h / sy * factor, frame.height, 1);
}

// Holds the state of one check run. The first three members are references, so a Checker must not
// outlive the arguments of the check. That method fills the members by position, so changing their
// order here means changing it there.
struct Checker {
    const json& table;
    const LevelTableValidator::PictureSource& pictures;
    const LevelTableValidator::DefinitionSource& definitions;
    std::vector<std::string> out;
    // Per kind, over the whole table: the first size and registration offset seen.
    struct Seen {
        // Size with the scale undone, and the distance from the stored corner to the registration
        // point.
        double w, h, ox, oy;
        // True once the offset comes from an unturned record; until then ox and oy are not
        // compared.
        bool offset;
    };
    // The first record of a kind sets the measure for later ones, so a wrong first record makes
    // the others of its kind be reported.
    std::map<std::string, Seen> kinds;
    // Keyed by the full class name. Classes without pictures are remembered too, so the source is
    // asked once per class.
    std::map<std::string, std::optional<LevelTableValidator::Frame>> frames;

    // The tests look for parts of these messages, so a change of wording has to be made there too.
    void fail(const std::string& key, const std::string& where, const std::string& what) {
        out.push_back(key + ": " + where + ": " + what);
    }

    // Without a picture source the answer is empty, and the class then counts as one without
    // pictures.
    std::optional<LevelTableValidator::Frame> frameOf(const std::string& cl) {
        auto it = frames.find(cl);
        if (it == frames.end())
            it = frames.emplace(cl, pictures ? pictures(cl) : std::nullopt).first;
        return it->second;
    }

    // Numbers children from 1: index 3 of the smallest level reads "#4 'bonus'
    // (AssetLevelElementBonus)". It is called before a child is known to be an object, which the
    // helpers for text allow.
    static std::string where(std::size_t index, const json& r) {
        return "#" + std::to_string(index + 1) + " '" + text(r, "n") + "' (" + text(r, "cl") + ")";
    }

    // Reports the faults of a record's form and goes on, except when the value is no object at
    // all. It returns nothing, so callers test for an object themselves before they read further.
    void recordShape(const std::string& key, const std::string& at, const json& r) {
        if (!r.is_object()) {
            fail(key, at, "not a record");
            return;
        }
        for (const auto& k : RECORD_KEYS)
            if (!r.contains(k))
                fail(key, at, "no '" + k + "'");
        for (const auto& [k, v] : r.items())
            if (std::find(RECORD_KEYS.begin(), RECORD_KEYS.end(), k) == RECORD_KEYS.end())
                fail(key, at, "key '" + k + "' is not a record key of this table");
        // The test for the key comes first because indexing a constant JSON object with a missing
        // key is undefined.
        for (const char* k : {"nf", "dyY", "t", "sx", "w", "x", "y", "dxX", "sy", "h", "r"})
            if (r.contains(k) && !r[k].is_number())
                fail(key, at, std::string("'") + k + "' is not a number");
        for (const char* k : {"cl", "n"})
            if (r.contains(k) && !r[k].is_string())
                fail(key, at, std::string("'") + k + "' is not a text");
        // A missing "t" reads as NaN, so it is reported here as well as among the missing keys.
        if (!(num(r, "t") == 0))
            fail(key, at, "kind 't' is not 0");
        // Only an empty object will do; null or an empty list is refused.
        if (!r.contains("pr") || r["pr"] != json::object())
            fail(key, at, "parameters 'pr' are not empty");
        if (r.contains("ch") && !r["ch"].is_array())
            fail(key, at, "'ch' is not a list");
    }

    // The map of root numbers is shared by all entries of a run, which is how a name used twice in
    // different entries is found.
    void root(const std::string& key, const json& r, std::map<std::string, std::string>& rootNumbers) {
        recordShape(key, "root", r);
        if (!r.is_object())
            return;
        if (text(r, "cl") != key)
            fail(key, "root", "class '" + text(r, "cl") + "' is not its key");
        if (!(num(r, "x") == 0 && num(r, "y") == 0 && num(r, "sx") == 1 && num(r, "sy") == 1 &&
              num(r, "r") == 0 && num(r, "nf") == 1))
            fail(key, "root", "not at the origin, unscaled, unturned with one frame");
        static const std::regex instance("instance([0-9]+)");
        std::smatch m;
        // The match keeps iterators into this string, so it needs a named string that lives as
        // long as the match is read.
        const std::string n = text(r, "n");
        if (!std::regex_match(n, m, instance)) {
            fail(key, "root", "name '" + n + "' is not \"instance\" and a number");
        } else if (auto [it, fresh] = rootNumbers.emplace(m[1].str(), key); !fresh) {
            // Emplace leaves an existing entry alone, so the message names the entry that used the
            // number first.
            fail(key, "root", "name '" + n + "' is also the root name of " + it->second);
        }
    }

    // The bounds of a child in its parent: its turned frame around its top-left corner.
    static void bounds(const json& c, double& left, double& top, double& right, double& bottom) {
        const double a = num(c, "r") * std::numbers::pi / 180;
        const double w = num(c, "w"), h = num(c, "h");
        // A 100 by 20 frame turned by 90 degrees covers 20 by 100. The absolute values make the
        // result hold for turns in either direction.
        const double bw = w * std::fabs(std::cos(a)) + h * std::fabs(std::sin(a));
        const double bh = w * std::fabs(std::sin(a)) + h * std::fabs(std::cos(a));
        // The four references are running extremes over the children. The running value stands
        // first in min and max, so a NaN from a missing number leaves it unchanged.
        left = std::min(left, num(c, "dxX"));
        top = std::min(top, num(c, "dyY"));
        right = std::max(right, num(c, "dxX") + bw);
        bottom = std::max(bottom, num(c, "dyY") + bh);
    }

    // Checks the parts of a composite template. They share the name and picture rules with level
    // children, but have to be plain: unturned, unscaled, one frame and no children of their own.
    void templateEntry(const std::string& key, const json& r) {
        std::set<std::string> names;
        const json& parts = children(r);
        if (parts.empty())
            fail(key, "root", "a template without parts");
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const json& p = parts[i];
            const std::string at = where(i, p);
            recordShape(key, at, p);
            if (!p.is_object())
                continue;
            const std::string cl = text(p, "cl"), n = text(p, "n");
            // Names are collected for the search for roles, which needs the whole list of parts.
            names.insert(n);
            if (cl.rfind("AssetLevelElement", 0) != 0)
                fail(key, at, "a part's class does not begin with \"AssetLevelElement\"");
            if (!children(p).empty())
                fail(key, at, "a part with children");
            if (!(num(p, "r") == 0 && num(p, "sx") == 1 && num(p, "sy") == 1 && num(p, "nf") == 1))
                fail(key, at, "a part is turned, scaled or has more than one frame");
            // The barrow board's corner lies 0.45 above its registration point: y 10 goes with a
            // dyY of 9.55. For other parts the two are equal.
            const double dy = elementClass(cl) == "LevelElementBarrowBoard" ? -0.45 : 0;
            if (!near(num(p, "dxX"), num(p, "x"), 1e-9) || !near(num(p, "dyY"), num(p, "y") + dy, 1e-9))
                fail(key, at, "the part's corner is not at its registration point");
            nameRules(key, at, p);
            picture(key, at, p);
        }
        // A role counts as filled when a part's name contains it, so "trunk" is also found in a
        // longer name.
        for (const auto& role : rolesOf(key)) {
            const bool found =
                std::any_of(names.begin(), names.end(), [&](const std::string& n) { return has(n, role); });
            if (!found)
                fail(key, "root", "no part named with the role '" + role + "'");
        }
    }

    // An empty definition source switches this rule off, unlike an empty picture source, which
    // makes classes fail.
    void definition(const std::string& key, const std::string& at, const std::string& cl) {
        if (definitions && !definitions(elementClass(cl)))
            fail(key, at, "no element definition of '" + elementClass(cl) + "'");
    }

    void picture(const std::string& key, const std::string& at, const json& c) {
        const std::string cl = text(c, "cl");
        definition(key, at, cl);
        // A composite must have a definition but is drawn from its parts, so the search for a
        // picture of its own stops here.
        if (has(cl, "Composite"))
            return;
        auto frame = frameOf(cl);
        if (!frame) {
            fail(key, at, "no pictures of '" + cl + "' in the game atlas");
            return;
        }
        const std::string cls = elementClass(cl);
        if (!frameFits(cls, num(c, "w"), num(c, "h"), num(c, "sx"), num(c, "sy"), *frame))
            fail(key, at,
                 "size " + std::to_string(num(c, "w")) + " x " + std::to_string(num(c, "h")) +
                     " does not fit the picture's frame " + std::to_string(frame->width) + " x " +
                     std::to_string(frame->height));
    }

    // Applies to level children and template parts alike. The words matter because the game reads
    // behaviour out of an element's name, so a word in the wrong name would change what the
    // element does.
    void nameRules(const std::string& key, const std::string& at, const json& c) {
        const std::string n = text(c, "n"), cls = elementClass(text(c, "cl"));
        if (has(n, "instance") || has(n, "button"))
            fail(key, at, "a name holding \"instance\" or \"button\" is not built as an element");
        static const std::regex teleport("teleport_([1-9][0-9]*)_(right|left|down|up)");
        if (cls == "LevelElementTeleport") {
            // The whole name has to match, and the number may not begin with a zero.
            if (!std::regex_match(n, teleport))
                fail(key, at, "a teleport is named \"teleport_<number>_<right|left|down|up>\"");
        } else if (has(n, "teleport")) {
            fail(key, at, "\"teleport\" in a name makes it a teleport");
        }
        static const std::regex rocket("rockHor_(right|left)");
        if (cls == "LevelElementRocketHorizontal" && !std::regex_match(n, rocket))
            fail(key, at, "a horizontal rocket is named \"rockHor_right\" or \"rockHor_left\"");
        // The test also catches unintended hits: "st_one" contains "_on".
        if (has(n, "_on") && !readsOnSwitch(cls))
            fail(key, at, "\"_on\" in a name that no switch of this class reads");
        for (const char* hold : {"top", "bot", "double"})
            if (has(n, hold) && !ropeCanHold(cls))
                fail(key, at,
                     std::string("\"") + hold + "\" in the name of something a rope end does not hold");
        if (cls == "LevelElementRandomCreation")
            spawnerName(key, at, n);
    }

    // Splits the name at underscores and sorts each piece after the first into a class, an
    // interval, a force or a count. "random_AssetLevelElementBall_inteval3f0_force3500" gives one
    // class, one interval and one force, and passes.
    void spawnerName(const std::string& key, const std::string& at, const std::string& n) {
        const auto pieces = split(n, '_');
        if (pieces[0] != "random" && pieces[0] != "randomElements")
            fail(key, at, "a spawner's name begins with \"random_\" or \"randomElements_\"");
        // The class part matches as little as it can, so a trailing "included" falls into the
        // second group and not into the class name. The limits on digits keep the numbers small
        // enough to convert.
        static const std::regex interval("inteval([0-9]{1,6})f([0-9]{1,6})"), force("force([0-9]{1,9})"),
            count("count([1-9][0-9]{0,8})"), spawned("(AssetLevelElement[A-Za-z0-9]+?)(included)?");
        int classes = 0, intervals = 0, forces = 0, counts = 0;
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            const std::string& p = pieces[i];
            std::smatch m;
            if (std::regex_match(p, m, spawned)) {
                ++classes;
                const std::string cl = m[1].str();
                if (has(cl, "Composite") || !frameOf(cl))
                    fail(key, at, "the spawner names '" + cl + "', which has no pictures");
                definition(key, at, cl);
            } else if (std::regex_match(p, m, interval)) {
                ++intervals;
                // One of the two numbers may be 0, as in "inteval1f0"; both together would leave
                // no time between spawns.
                if (std::stoll(m[1].str()) == 0 && std::stoll(m[2].str()) == 0)
                    fail(key, at, "the spawner's interval is 0");
            } else if (std::regex_match(p, force)) {
                ++forces;
            } else if (std::regex_match(p, count)) {
                ++counts;
            } else {
                fail(key, at, "the spawner's name piece '" + p + "' is none of its words");
            }
        }
        // Several classes are allowed, and the count may be left out.
        if (classes == 0 || intervals != 1 || forces != 1 || counts > 1)
            fail(key, at,
                 "a spawner names its classes, one \"inteval<A>f<B>\", one \"force<N>\" and at most one "
                 "\"count<N>\"");
    }

    // Checks a child's numbers against the ranges of the table, then against the first record of
    // its kind. The memory of kinds covers the whole table, so a fault here may lie in another
    // level's record.
    void kindValues(const std::string& key, const std::string& at, const json& c) {
        const std::string cls = elementClass(text(c, "cl"));
        const double x = num(c, "x"), y = num(c, "y"), w = num(c, "w"), h = num(c, "h");
        const double sx = num(c, "sx"), sy = num(c, "sy"), r = num(c, "r");
        if (!(x >= X_MIN && x <= X_MAX && y >= Y_MIN && y <= Y_MAX))
            fail(key, at, "position beyond the scene's range");
        if (!(w >= W_MIN && w <= W_MAX && h >= H_MIN && h <= H_MAX))
            fail(key, at, "size beyond the range of the element kinds");
        // -180 and 180 are the same turn, so just one of them is accepted.
        if (!(r > -180 && r <= 180))
            fail(key, at, "rotation not above -180 and up to 180 degrees");
        if (!(sx >= SX_MIN && sx <= SX_MAX && sy >= SY_MIN && sy <= SY_MAX))
            fail(key, at, "scale beyond the range of the table");
        // A rope may differ from 1 in its upright scale but not in its sideways one.
        if (!near(sx, 1, 0.0004) || (cls != "LevelElementRope" && !near(sy, 1, 0.0004)))
            fail(key, at, "scaled; only ropes are stretched, and only upright");
        for (double v : {x, y, w, h})
            if (!stepOf005(v)) {
                fail(key, at, "x, y, w and h are written in steps of 0.05");
                // One message per record is enough, even when several of the four values are off
                // the grid.
                break;
            }
        if (!has(cls, "Composite") && num(c, "nf") != framesOf(cls))
            fail(key, at,
                 "frame count " + std::to_string(num(c, "nf")) + ", the kind has " +
                     std::to_string(framesOf(cls)));
        // One size and, for unturned records, one registration offset per kind.
        const bool unturned = r == 0;
        // Size is compared with the scale undone, so a stretched rope still counts as the same
        // size as the others.
        const Seen now{w / sx, h / sy, x - num(c, "dxX"), y - num(c, "dyY"), unturned};
        auto [it, fresh] = kinds.emplace(cls, now);
        if (fresh)
            return;
        Seen& seen = it->second;
        if (!near(seen.w, now.w, 0.1) || !near(seen.h, now.h, 0.1))
            fail(key, at, "another size than the other records of its kind");
        // A turn shifts the stored corner, so turned records say nothing about the offset. If the
        // first record seen was turned, the first unturned one takes its place as the measure, and
        // later unturned ones are compared with it.
        if (unturned && !seen.offset)
            seen = now;
        else if (unturned && (!near(seen.ox, now.ox, 0.01) || !near(seen.oy, now.oy, 0.01)))
            fail(key, at, "another registration offset than the other records of its kind");
    }

    // Spawners launch from beyond an edge; everything else stands on the 768 by 1364 stage, or beyond a
    // side only when its name holds that side's exemption from removal, as the per-tick update reads it.
    void stagePlace(const std::string& key, const std::string& at, const json& c) {
        const std::string cls = elementClass(text(c, "cl")), n = text(c, "n");
        const double x = num(c, "x"), y = num(c, "y");
        if (cls == "LevelElementRandomCreation") {
            // One side is enough: (300, 1400) passes through y alone, while (300, 700) reaches
            // none of the four limits.
            if (!(y >= SPAWN_BOTTOM || y <= SPAWN_TOP || x <= SPAWN_LEFT || x >= SPAWN_RIGHT))
                fail(key, at, "a spawner stands at or beyond an edge of the scene");
            return;
        }
        struct Side {
            bool beyond;
            const char* edge;
            const char* word;
        };
        // The comparisons are strict, so x 0 and x 768 are on the stage while -0.05 and 780 are
        // beyond it. Beyond a corner two sides apply, and the name needs the word for both.
        const Side sides[] = {{y < 0, "top", "notCheckTop"},
                              {y > STAGE_H, "bottom", "notCheckBot"},
                              {x < 0, "left", "notCheckLeft"},
                              {x > STAGE_W, "right", "notCheckRight"}};
        for (const auto& side : sides)
            if (side.beyond && !has(n, side.word))
                fail(key, at,
                     std::string("beyond the ") + side.edge +
                         " edge of the 768 x 1364 stage, where only a name "
                         "holding \"" +
                         side.word + "\" may stand" +
                         (farBeyond(x, y, side.edge) ? " (removed at once: more than 250 beyond)" : ""));
    }

    // Decides just the added note in the message, not whether there is a fault. A distance of
    // exactly 250 does not count as far, and an edge name other than the first three is taken as
    // the right one.
    static bool farBeyond(double x, double y, const std::string& edge) {
        if (edge == "top")
            return y < -OUT_OF_STAGE;
        if (edge == "bottom")
            return y > STAGE_H + OUT_OF_STAGE;
        if (edge == "left")
            return x < -OUT_OF_STAGE;
        return x > STAGE_W + OUT_OF_STAGE;
    }

    // Goes once through the children, checking each and counting stars, safes, explosives,
    // composites, classes and teleports, then judges the totals. A child that is no object is
    // reported and left out of the counts, so it may also cause a fault in the totals.
    void level(const std::string& key, const json& r) {
        const json& list = children(r);
        if (list.size() < 9 || list.size() > 52)
            fail(key, "root", std::to_string(list.size()) + " children, not 9 to 52");
        int stars = 0, explosives = 0, composites = 0;
        std::map<std::string, int> safes;
        std::set<std::string> classes;
        // A set, so teleports sharing a number count once and the numbers come out in rising
        // order.
        std::set<long> teleports;
        // Starting from the infinities lets the first child set all four bounds.
        double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            const std::string at = where(i, c);
            recordShape(key, at, c);
            if (!c.is_object())
                continue;
            const std::string cl = text(c, "cl"), n = text(c, "n"), cls = elementClass(cl);
            classes.insert(cl);
            bounds(c, left, top, right, bottom);
            if (cl.rfind("AssetLevelElement", 0) != 0 && cl.rfind("AssetCompositeLevelElement", 0) != 0)
                fail(key, at, "a class that is no level element");
            if (cls == "LevelElementBonus") {
                ++stars;
                if (n != "bonus")
                    fail(key, at, "a star is named \"bonus\"");
            }
            if (has(cls, "Safe")) {
                static const std::map<std::string, std::string> safeNames = {
                    {"LevelElementSafeOne", "safe_1"},
                    {"LevelElementSafeTwo", "safe_2"},
                    {"LevelElementSafeThree", "safe_3"}};
                auto it = safeNames.find(cls);
                if (it == safeNames.end())
                    fail(key, at, "a safe of none of the three numbered classes");
                else if (n != it->second)
                    fail(key, at, "this safe is named \"" + it->second + "\"");
                // Tested for exactly 2, so a third safe of the same class does not repeat the
                // message.
                if (++safes[cls] == 2)
                    fail(key, at, "a second safe of this class");
            }
            // Lower case lets one word match wherever it stands in the class name.
            // "LevelElementFireRocket" counts as an explosive, "LevelElementRocketHorizontal" does
            // not.
            const std::string lowered = lower(cls);
            if (has(lowered, "bomb") || has(lowered, "mine") || has(lowered, "firerocket"))
                ++explosives;
            // Looser about the direction than the rule in nameRules: "teleport_1_sideways" is
            // reported there, yet its number still counts here and leaves no false gap. Six digits
            // at most keep the conversion in range.
            static const std::regex teleport("teleport_([1-9][0-9]{0,5})_[a-z]+");
            std::smatch m;
            if (cls == "LevelElementTeleport" && std::regex_match(n, m, teleport))
                teleports.insert(std::stol(m[1].str()));
            if (has(cl, "Composite")) {
                ++composites;
                composite(key, at, c);
            } else if (!children(c).empty()) {
                fail(key, at, "only composites carry children");
            }
            kindValues(key, at, c);
            nameRules(key, at, c);
            stagePlace(key, at, c);
            picture(key, at, c);
        }
        if (stars != 3)
            fail(key, "root", std::to_string(stars) + " stars, not 3");
        int safeCount = 0;
        for (const auto& [cls, count] : safes) safeCount += count;
        if (safeCount < 1 || safeCount > 3)
            fail(key, "root", std::to_string(safeCount) + " safes, not 1 to 3");
        if (explosives < 1 || explosives > 6)
            fail(key, "root", std::to_string(explosives) + " explosives, not 1 to 6");
        if (classes.size() < 6 || classes.size() > 18)
            fail(key, "root", std::to_string(classes.size()) + " classes, not 6 to 18");
        if (composites > 2)
            fail(key, "root", std::to_string(composites) + " composites, more than 2");
        long expected = 1;
        // The numbers 1, 2 and 4 stop at 4, where 3 was expected, and give one message.
        for (long t : teleports)
            if (t != expected++) {
                fail(key, "root", "teleports are numbered from 1 without gaps");
                break;
            }
        // Without children the bounds are still infinite, so the comparison is skipped; the count
        // of children has been reported by then.
        if (!list.empty() && !(near(num(r, "dxX"), left, 0.1) && near(num(r, "dyY"), top, 0.1) &&
                               near(num(r, "w"), right - left, 0.1) && near(num(r, "h"), bottom - top, 0.1)))
            fail(key, "root", "size and corner are not the bounds of the children");
    }

    // Compares a composite in a level with its template in the same table. It may leave its parts
    // out, but parts it does carry must equal the template's in full.
    void composite(const std::string& key, const std::string& at, const json& c) {
        const std::string cl = text(c, "cl");
        // The order matters: the entry is read only after the table is known to contain it, since
        // a constant object may not be indexed with a missing key.
        if (!isTemplateKey(cl) || !table.contains(cl) || !table[cl].is_object()) {
            fail(key, at, "a composite without a template");
            return;
        }
        const json& tpl = table[cl];
        if (!near(num(c, "w"), num(tpl, "w"), 0.05) || !near(num(c, "h"), num(tpl, "h"), 0.05))
            fail(key, at, "a composite has its template's size");
        const json& own = children(c);
        if (!own.empty() && own != children(tpl))
            fail(key, at, "a composite's own children are copies of its template's parts");
        for (const auto& part : own)
            if (!children(part).empty())
                fail(key, at, "records nest deeper than a composite's parts");
    }
};

}  // namespace

std::vector<std::string> LevelTableValidator::check(const json& table, const PictureSource& pictures,
                                                    const DefinitionSource& definitions) {
    Checker checker{table, pictures, definitions, {}, {}, {}};
    // The checks below look up keys and walk through entries by name, so anything but an object
    // ends the run with one message.
    if (!table.is_object()) {
        checker.fail("table", "root", "not a JSON object");
        return checker.out;
    }
    // The whole key has to match, so levels 1 to 25 of houses 1 to 3 pass while "Level_04" and
    // "Level_26" do not.
    static const std::regex levelKey("AssetHouse_([1-3])_Level_([1-9]|1[0-9]|2[0-5])");
    std::map<std::string, std::string> rootNumbers;
    // Level numbers per house in rising order, so the last one is the highest present. A house
    // holding 1, 2 and 4 is reported for 3; a house that simply ends early is not reported.
    std::map<int, std::set<int>> houses;
    for (const char* t : TEMPLATES)
        if (!table.contains(t))
            checker.fail(t, "root", "the template is missing");
    for (const auto& [key, record] : table.items()) {
        std::smatch m;
        const bool isLevel = std::regex_match(key, m, levelKey);
        if (isLevel)
            houses[std::stoi(m[1].str())].insert(std::stoi(m[2].str()));
        // An unknown key gets this one message and its record is not looked at.
        if (!isLevel && !isTemplateKey(key)) {
            checker.fail(key, "root", "neither a level key nor a composite template");
            continue;
        }
        // Runs before the test for an object because it reports a record that is none; the checks
        // after it need an object.
        checker.root(key, record, rootNumbers);
        if (!record.is_object())
            continue;
        if (isLevel)
            checker.level(key, record);
        else
            checker.templateEntry(key, record);
    }
    // A house ends at its first missing level: a level after a gap is never reached.
    for (const auto& [house, levels] : houses)
        for (int n = 1; n < *levels.rbegin(); ++n)
            if (!levels.count(n))
                checker.fail("AssetHouse_" + std::to_string(house) + "_Level_" + std::to_string(n), "root",
                             "missing: the levels of house " + std::to_string(house) +
                                 " run from 1 without gaps, and " + std::to_string(*levels.rbegin()) +
                                 " is there");
    return checker.out;
}
