/*
 * Turns reaction names into numeric ids and sums up each element group in bit masks. The current
 * reactions are those of group from_ while it is a valid index, otherwise the copies in names_ and
 * ids_.
 */
#include "model/ReactionGroups.h"

#include <string>
#include <unordered_map>
#include <utility>

namespace reaction {

Id idOf(std::string_view name) {
    static std::unordered_map<std::string, Id> ids = {
        {"impulse", IMPULSE},
        {"remove", REMOVE},
        {"include", INCLUDE},
        {"activate", ACTIVATE},
        {"simple", SIMPLE},
        {"forceWind", FORCE_WIND},
        {"forceExlosion", FORCE_EXPLOSION},
        {"teleport", TELEPORT},
    };
    // A name not met before takes the next free id and keeps it while the program runs.
    static Id next = TELEPORT + 1;
    const auto [it, added] = ids.try_emplace(std::string(name), next);
    if (added)
        ++next;
    return it->second;
}

}  // namespace reaction

ReactionGroups::Ids ReactionGroups::idsOfNames(const std::vector<std::string>& names) {
    Ids ids;
    ids.reserve(names.size());
    for (const auto& name : names) ids.push_back(reaction::idOf(name));
    return ids;
}

void ReactionGroups::setGroups(std::vector<ElementGroup> groups) {
    // The selected group's reactions are copied out first, since replacing groups_ would lose
    // them.
    if (from_ < groups_.size()) {
        names_ = groups_[from_].r;
        ids_ = worked_[from_].ids;
    }
    from_ = NONE;
    groups_ = std::move(groups);
    worked_.clear();
    present_ = 0;
    reacting_ = 0;
    for (const auto& group : groups_) {
        Worked w{idsOfNames(group.r), 0};
        // Ids from 64 up stay only in w.ids: shifting a 64-bit value that far is undefined.
        for (const auto id : w.ids)
            if (id < 64)
                w.names |= std::uint64_t{1} << id;
        worked_.push_back(std::move(w));
        present_ |= bitOf(group.g);
        if (!group.r.empty())
            reacting_ |= bitOf(group.g);
    }
}

void ReactionGroups::setReactions(std::vector<std::string> names) {
    ids_ = idsOfNames(names);
    names_ = std::move(names);
    from_ = NONE;
}
