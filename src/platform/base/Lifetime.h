#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace platform {

// Whom a callback belongs to. A callback tied to an owner runs only while the owner lives, and the owner is
// held by a strong reference for the length of the call, so a receiver released during its own delivery is
// freed only when the delivery returns. No owner (the default) means the callback always runs.
//
// A shared-owned receiver is its own owner (pass its shared_ptr, weak_ptr or weak_from_this()). An object
// that is not shared-owned (a singleton, a member, a stack object) owns a Lifetime and passes that.
class Owner {
  public:
    Owner() = default;
    template <typename T>
    Owner(const std::shared_ptr<T>& owner) : ref_(std::shared_ptr<const void>(owner)), bound_(true) {}
    template <typename T>
    Owner(const std::weak_ptr<T>& owner) : ref_(owner), bound_(true) {}
    // A shared-owned receiver whose life as a receiver may end before its memory goes (a screen that is
    // disposed while something still holds it): runs while both live, and the object is held for the call.
    template <typename T>
    Owner(const std::weak_ptr<T>& object, const Owner& life) : ref_(object), life_(life.ref_), bound_(true) {}

    bool bound() const { return bound_; }
    bool alive() const { return !bound_ || (!ref_.expired() && (!life_ || !life_->expired())); }

    // What a dispatcher holds while it calls: true while the owner lives; keeps it alive until dropped.
    class Pin {
      public:
        explicit operator bool() const { return ok_; }

      private:
        friend class Owner;
        Pin(std::shared_ptr<const void> ref, bool ok) : ref_(std::move(ref)), ok_(ok) {}
        std::shared_ptr<const void> ref_;
        bool ok_;
    };
    Pin pin() const {
        if (!bound_)
            return Pin(nullptr, true);
        auto ref = ref_.lock();
        const bool ok = ref != nullptr && (!life_ || !life_->expired());
        return Pin(std::move(ref), ok);
    }

  private:
    std::weak_ptr<const void> ref_;
    std::optional<std::weak_ptr<const void>> life_;
    bool bound_ = false;
};

// The life of an object that is not shared-owned. It ends when the object is destroyed, or earlier at
// end() (a dispose that leaves the memory for later); from then on no callback tied to it runs. A copy of
// the object gets a life of its own: callbacks tied to the original never run for the copy.
class Lifetime {
  public:
    Lifetime() : life_(std::make_shared<const char>('\0')) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() = default;

    void end() { life_.reset(); }
    bool ended() const { return life_ == nullptr; }

    Owner owner() const { return life_ ? Owner(life_) : Owner(std::weak_ptr<const char>()); }
    operator Owner() const { return owner(); }

  private:
    std::shared_ptr<const char> life_;
};

// `fn` as a callback that runs only while `owner` lives, holding it for the call. Returns nothing.
template <typename F>
auto guarded(Owner owner, F fn) {
    return [owner = std::move(owner), fn = std::move(fn)](auto&&... args) mutable {
        const auto pin = owner.pin();
        if (!pin)
            return;
        fn(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace platform
