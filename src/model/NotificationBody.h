#pragma once

#include <any>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

// The body of a notification or the data of a gameplay event: nothing, or one value of any type (a
// number, a flag, a text, an element, or one of the request records of NotificationBodies.h).
//
// Readers ask for the type they expect: number() gives NaN for anything that is not a number, text() an
// empty text, as<T>() null. A body is copied for every receiver, so values are held by value or by
// shared pointer.
class NotificationBody {
  public:
    NotificationBody() = default;
    NotificationBody(const char* text) : value_(std::string(text)) {}
    template <typename T, typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, NotificationBody> &&
                                                      !std::is_same_v<std::decay_t<T>, std::any>>>
    NotificationBody(T&& value) : value_(std::forward<T>(value)) {}

    bool empty() const { return !value_.has_value(); }

    // Whether the value is a number (floating point, integer or flag).
    bool isNumber() const { return !std::isnan(numberOr(std::numeric_limits<double>::quiet_NaN())); }
    // The value as a number: a flag counts 1 or 0; anything else is NaN.
    double number() const { return numberOr(std::numeric_limits<double>::quiet_NaN()); }
    double numberOr(double fallback) const {
        if (auto* d = std::any_cast<double>(&value_))
            return *d;
        if (auto* f = std::any_cast<float>(&value_))
            return *f;
        if (auto* i = std::any_cast<int>(&value_))
            return *i;
        if (auto* u = std::any_cast<unsigned>(&value_))
            return *u;
        if (auto* l = std::any_cast<long>(&value_))
            return static_cast<double>(*l);
        if (auto* b = std::any_cast<bool>(&value_))
            return *b ? 1 : 0;
        return fallback;
    }
    // True only for the flag true.
    bool isTrue() const {
        auto* b = std::any_cast<bool>(&value_);
        return b && *b;
    }
    // The value as a whole number (a fraction cut towards 0); 0 for what is not a finite number.
    int toInt() const {
        double v = number();
        if (!std::isfinite(v))
            return 0;
        if (v > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
        if (v < std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();
        return static_cast<int>(v);
    }
    // The value when it is a text, else an empty text.
    std::string text() const {
        if (auto* s = std::any_cast<std::string>(&value_))
            return *s;
        return {};
    }
    // The value when it is of type T, else null.
    template <typename T>
    const T* as() const {
        return std::any_cast<T>(&value_);
    }

  private:
    std::any value_;
};
