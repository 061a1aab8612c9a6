#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// A connection to a Signal. Dropping (or disconnect()ing) it removes the listener; the signal may outlive
// it and the other way round.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            alive_ = std::move(other.alive_);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (alive_) *alive_ = false;
        alive_.reset();
    }
    bool connected() const { return alive_ && *alive_; }
    // Keeps the listener for the life of the signal (stage listeners that stay for the whole process).
    void release() { alive_.reset(); }

private:
    std::shared_ptr<bool> alive_;
};

// Listeners called in connection order. An emit walks the listeners as they stood when it began: one
// connected during the emit is not called by it; one disconnected during it is skipped.
template <typename... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    [[nodiscard]] Connection connect(Listener fn) {
        // Listeners dropped since the last emit go now, so a signal that rarely fires does not pile them up.
        // An emit under way walks its own copy.
        std::erase_if(entries_, [](const Entry& e) { return !*e.alive; });
        auto alive = std::make_shared<bool>(true);
        entries_.push_back(Entry{std::move(fn), alive});
        return Connection(alive);
    }

    void emit(Args... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (*e.alive) e.fn(args...);
        }
        std::erase_if(entries_, [](const Entry& e) { return !*e.alive; });
    }

    std::size_t size() const {
        return static_cast<std::size_t>(
            std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return *e.alive; }));
    }

private:
    struct Entry {
        Listener fn;
        std::shared_ptr<bool> alive;
    };
    std::vector<Entry> entries_;
};

}  // namespace platform
