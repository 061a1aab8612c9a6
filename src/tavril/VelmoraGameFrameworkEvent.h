#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>

// An event of the framework's buses: a type text and, optionally, a data object with named fields. Events
// never bubble here; the flag is kept because callers pass it.
//
// The class is also the table of the framework's event types.
class VelmoraGameFrameworkEvent {
  public:
    using Data = std::map<std::string, std::any>;

    static constexpr const char* FRAMEWORK_INI = "framework_ini";
    static constexpr const char* FRAMEWORK_CHANGE_LANGUAGE = "framework_change_language";
    static constexpr const char* FRAMEWORK_FORM_MANAGER_READY = "framework_form_manager_ready";
    static constexpr const char* FRAMEWORK_DEPOSITARY_READY = "framework_depositary_ready";
    // data: "progress" (double, 0 to 1)
    static constexpr const char* FRAMEWORK_DEPOSITARY_PROGRESS = "framework_depositary_progress";
    // data: "form" (the screen layer), "gate" (the transition layer)
    static constexpr const char* TAVRIL_CONTAINERS_READY = "framework_form_containers_ready";
    static constexpr const char* TAVRIL_ACTIVE = "tavril_active";
    // Not the add-ons' "tavril_diactive": the facade's own event, sent after it.
    static constexpr const char* TAVRIL_DIACTIVATE = "tavril_diactivate";
    static constexpr const char* GATE_START = "game_gate_start";
    static constexpr const char* GATE_CLOSE = "game_gate_close";
    static constexpr const char* GATE_FINISH = "game_gate_finish";
    // data: "structure" (the screen's FormStructure)
    static constexpr const char* FORM_OPEN = "game_form_open";
    // data: "name", "structure", "value"
    static constexpr const char* FORM_CLOSE = "game_form_close";
    // data: "value" (the button's item name)
    static constexpr const char* FORM_ACTION = "game_form_action";

    explicit VelmoraGameFrameworkEvent(std::string type, bool bubbles = false,
                                       std::optional<Data> data = std::nullopt)
        : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool hasData() const { return data_.has_value(); }
    // The data object; an empty one when the event carries none.
    const Data& data() const;

    // The named field when the event carries it with that type, else null.
    template <class T>
    const T* get(const std::string& field) const {
        if (!data_)
            return nullptr;
        auto it = data_->find(field);
        return it == data_->end() ? nullptr : std::any_cast<T>(&it->second);
    }

  private:
    std::string type_;
    bool bubbles_;
    std::optional<Data> data_;
};
