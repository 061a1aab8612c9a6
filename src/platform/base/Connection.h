#pragma once

#include <memory>
#include <utility>

namespace platform {

// A listener's registration. Dropping it (or disconnect()ing it) removes the listener; the list may
// outlive it and the other way round. release() keeps the listener for the life of the list (stage
// listeners that stay for the whole process).
class Connection {
  public:
    Connection() = default;
    explicit Connection(std::shared_ptr<bool> connected) : connected_(std::move(connected)) {}
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            connected_ = std::move(other.connected_);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (connected_)
            *connected_ = false;
        connected_.reset();
    }
    bool connected() const { return connected_ && *connected_; }
    void release() { connected_.reset(); }

  private:
    std::shared_ptr<bool> connected_;
};

}  // namespace platform
