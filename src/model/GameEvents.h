#pragma once

#include <string>

#include "model/NotificationBody.h"
#include "platform/display/Event.h"

// The gameplay's event: a type text and an optional data payload, dispatched directly on the object its
// listeners listen to (it does not bubble).
class GameEvents : public platform::display::Event {
  public:
    static constexpr const char* SAFE_IS_BLOWN = "safe_is_blown";
    static constexpr const char* LEVEL_DEFEATED = "level_defeated";
    static constexpr const char* TEMP_DELAY_FINISHED = "temp_delay_finished";
    static constexpr const char* CHANGE_LEVEL = "change_level";
    static constexpr const char* ADD_OBJECT_TO_STAGE = "add_object_to_stage";
    static constexpr const char* ADD_PHYSIC_OBJECT_TO_SPACE = "add_physic_object_to_space";
    static constexpr const char* APPLY_IMPULSE = "apply_impulse";
    static constexpr const char* APPLY_FORCE_WING = "apply_force_wing";
    static constexpr const char* APPLY_FORCE_FLY = "apply_force_fly";
    static constexpr const char* APPLY_FORCE_EXPLOSION = "apply_force_explosion";
    static constexpr const char* SET_KINEMATIC_SPEED = "set_kinematic_speed";
    static constexpr const char* CLEAR_ALL_BODIES = "clear_all_bodies";
    static constexpr const char* REMOVE_OBJECT_FROM_STAGE = "remove_object_from_stage";
    static constexpr const char* REMOVE_PHUSIC_OBJECT_FROM_SPACE = "remove_phusic_object_from_space";
    static constexpr const char* BRING_TO_FRONT = "bring_to_front";

    explicit GameEvents(std::string type, NotificationBody data = {})
        : Event(std::move(type), false), data_(std::move(data)) {}

    const NotificationBody& data() const { return data_; }

    // The payload of an event that listeners get as a plain display event.
    static const NotificationBody& dataOf(const platform::display::Event& event);

  private:
    NotificationBody data_;
};
