#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/ElementGroup.h"

// Reaction names as numbers, so that contact matching compares and dispatches reactions without reading
// their text: a name gives the same number for the life of the program, two different names never the
// same one. The names the physics world acts on have fixed numbers.
namespace reaction {
using Id = std::uint32_t;
inline constexpr Id IMPULSE = 1;
inline constexpr Id REMOVE = 2;
inline constexpr Id INCLUDE = 3;
inline constexpr Id ACTIVATE = 4;
inline constexpr Id SIMPLE = 5;
inline constexpr Id FORCE_WIND = 6;
inline constexpr Id FORCE_EXPLOSION = 7;
inline constexpr Id TELEPORT = 8;

Id idOf(std::string_view name);
}  // namespace reaction

// The groups of one kind (collision or sensor) of an element record and the reaction list the last match
// wrote, with what matching needs worked out when they are set: which ids the groups hold, and every
// list's names as numbers. A match takes a group's list by its place (takeReactionsOf), so rewriting the
// same list on every contact of every step costs nothing; the list read back is the group's own.
class ReactionGroups {
  public:
    using Ids = std::vector<reaction::Id>;

    const std::vector<ElementGroup>& groups() const { return groups_; }
    // The reaction list stays what it was, also when a group of the old ones gave it.
    void setGroups(std::vector<ElementGroup> groups);

    const std::vector<std::string>& reactions() const {
        return from_ < groups_.size() ? groups_[from_].r : names_;
    }
    const Ids& reactionIds() const { return from_ < groups_.size() ? worked_[from_].ids : ids_; }
    void setReactions(std::vector<std::string> names);
    // The reaction list becomes that of group `i` (an index of groups(); beyond them the list stays as
    // it is); returns that group's names as numbers.
    const Ids& takeReactionsOf(std::size_t i) {
        if (i >= groups_.size())
            return reactionIds();
        from_ = i;
        return worked_[i].ids;
    }

    // Group ids as a set of bits: ids from 1 to 63 have their own, larger ones all share bit 0, which no
    // id below 1 sets; "exact" sets hold no larger id.
    std::uint64_t sharedIds(const ReactionGroups& other) const { return present_ & other.present_; }
    static bool inIds(int g, std::uint64_t ids) { return (bitOf(g) & ids) != 0; }
    static bool exact(std::uint64_t ids) { return (ids & 1) == 0; }
    // The ids of groups that name a reaction.
    std::uint64_t reactingIds() const { return reacting_; }
    // Group `i`'s reaction names as a set of bits, of the numbers below 64: two lists whose sets meet
    // share a name.
    std::uint64_t nameBits(std::size_t i) const { return worked_[i].names; }
    bool namesReactions(std::size_t i) const { return !worked_[i].ids.empty(); }
    // The last pair of groups in matching order (each group of `a`, and within it each group of `b`)
    // with the same id, of the exact ids `shared` that both hold; {a's size, b's size} when none.
    static std::pair<std::size_t, std::size_t> lastMatch(const ReactionGroups& a, const ReactionGroups& b,
                                                         std::uint64_t shared) {
        for (std::size_t i = a.groups_.size(); i-- > 0;) {
            const int g = a.groups_[i].g;
            if (!inIds(g, shared))
                continue;
            for (std::size_t j = b.groups_.size(); j-- > 0;)
                if (b.groups_[j].g == g)
                    return {i, j};
        }
        return {a.groups_.size(), b.groups_.size()};
    }

  private:
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
    static std::uint64_t bitOf(int g) { return g <= 0 ? 0 : g < 64 ? std::uint64_t{1} << g : 1; }
    static Ids idsOfNames(const std::vector<std::string>& names);

    // What is worked out for each group when the groups are set.
    struct Worked {
        Ids ids;
        std::uint64_t names = 0;
    };
    std::vector<ElementGroup> groups_;
    std::vector<Worked> worked_;
    std::uint64_t present_ = 0;
    std::uint64_t reacting_ = 0;
    // The list as last set by setReactions, used while no group gives it.
    std::vector<std::string> names_;
    Ids ids_;
    std::size_t from_ = NONE;
};
