#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

// Checks a level layout table (the JSON object of level layouts and composite templates that the game
// depositary serves) against the rules the level builder, the element code and the pictures rely on. Every
// violation is one line: "<entry>: <where>: <what>", with <where> the child's number in record order (from
// 1), its instance name and its class.
//
// What is checked:
// - keys: "AssetHouse_<1..3>_Level_<1..25>" (decimal, no leading zero) or one of the five composite
//   templates, all five present; each key is its root's class name;
// - every record: exactly the fifteen record keys, kind 0, an empty parameters object, children only in
//   roots and composite instances, nothing deeper;
// - roots: at the origin, unscaled, unturned, one frame, named "instance" and a number no other root uses;
//   a level root's size and corner are the bounds of its children;
// - template parts: unturned, unscaled, one frame, corner at the registration point (the barrow board's
//   0.45 above it), the roles its composite kind looks for, no nested composite;
// - level children: 9 to 52; exactly three stars named "bonus"; one to three safes of the three numbered
//   classes, each at most once, named after their number; one to six explosives (class names holding
//   "bomb", "mine" or "firerocket" in any case); 6 to 18 classes; at most two composites, of the template
//   kinds, with their template's size and, when they carry children, copies of its parts;
// - values: positions, sizes, scales and turns within the ranges the table's levels use, x/y/w/h in steps
//   of 0.05, the frame count of the kind, one size and one registration offset per kind;
// - names: no "instance" or "button"; option words only on the classes that read them ("teleport_<n>_<dir>"
//   on teleports, numbered 1 up without gaps; "rockHor_right"/"rockHor_left" on horizontal rockets; "_on"
//   on resizable blocks and air pipes; "top", "bot" and "double" on what a rope end can hold); spawner names
//   in their grammar, naming classes that have pictures;
// - places: spawners at or beyond an edge of the scene; every other element's registration point on the
//   768 by 1364 stage, or beyond a side only when its name holds that side's "notCheck<Side>" (the words
//   that keep the per-tick update from removing it there);
// - pictures: every class named, spawned included, has pictures whose frame is the record's size;
// - definitions: every class named, spawned included, has an element definition;
// - houses: each house's levels are numbered from 1 without gaps.
class LevelTableValidator {
  public:
    struct Frame {
        double width = 0;
        double height = 0;
    };
    // The frame size of a class's first picture in the game atlas, or nothing when it has none.
    using PictureSource = std::function<std::optional<Frame>(const std::string& className)>;
    // Whether an element class (without "Asset") has an element definition.
    using DefinitionSource = std::function<bool(const std::string& elementClass)>;

    static constexpr const char* TEMPLATES[] = {
        "AssetCompositeLevelElementSwing", "AssetCompositeLevelElementCannonLeft",
        "AssetCompositeLevelElementCannonRight", "AssetCompositeLevelElementSimpleBarrow",
        "AssetCompositeLevelElementBarrowTr"};

    static std::vector<std::string> check(const nlohmann::json& table, const PictureSource& pictures,
                                          const DefinitionSource& definitions);
};
