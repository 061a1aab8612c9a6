#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "view/levelElements/settings/AdapterLevelElement.h"

// The teleport's behaviour. A traveller's body that enters the teleport is put beside the first teleport
// of the level numbered one higher, the way that teleport's direction word says; an effect clip plays at
// both teleports, and the teleport sound.
//
// Guard: after each send the traveller is marked teleporting (every teleport ignores it) and this teleport
// ignores every request for 0.35 s; the tick that finds the countdown run out clears the mark. A request
// taken after the countdown ran out but before that tick clears the previous traveller's mark first, so
// no traveller stays immune. A traveller destroyed during the guard is left alone.
//
// The list of teleports is built once, at the first request, from the world's elements whose instance
// name holds "teleport"; the target is looked up until one is found and then kept.
class AdapterLevelElementTeleport : public AdapterLevelElement {
  public:
    static constexpr double GUARD = 0.35;

    struct Entry {
        std::weak_ptr<LevelElement> t;
        int n = 0;
        std::string dir;
    };

    using AdapterLevelElement::AdapterLevelElement;

    // A request: data holds a TeleportRequest {vec: the world's elements, secEl: the traveller}.
    void update(const NotificationBody& data = {}) override;

    // The number and direction word of an instance name "teleport_<n>_<dir>" (a number that does not
    // read gives 0, a missing word an empty one).
    static int numberOf(const std::string& id);
    static std::string directionOf(const std::string& id);

    double delayTel() const { return delayTel_; }
    const std::vector<Entry>& arrTeleports() const { return arrTeleports_; }

  protected:
    void tickTimer(double step) override;

  private:
    static std::shared_ptr<LevelElement> living(const std::weak_ptr<LevelElement>& e);

    std::vector<Entry> arrTeleports_;
    std::weak_ptr<LevelElement> target_;
    std::string direction_;
    double delayTel_ = 0;
    std::weak_ptr<LevelElement> secondElement_;
    bool hasTraveller_ = false;
};
