#pragma once

#include <functional>

#include "platform/base/Signal.h"

// A playing sound as the framework's music and sound players see it. The mixer's channels stand behind
// it (VelmoraMedia::play); tests put their own channels in its place.
//
// A channel ends by itself (the sound played out: the completion listeners run, on the main thread) or
// by stop() (no completion follows). Every call stays safe after the end.
class VelmoraMediaChannel {
  public:
    virtual ~VelmoraMediaChannel() = default;

    // Volume 0..1 and pan -1..1.
    virtual void setVolume(double volume) = 0;
    virtual double volume() const = 0;
    virtual void setPan(double pan) = 0;
    virtual double pan() const = 0;

    virtual void stop() = 0;
    virtual bool playing() const = 0;
    // Where the sound is, in milliseconds from its beginning.
    virtual double positionMs() const = 0;

    // Listens for the end of the sound by itself; dropping the connection stops listening.
    [[nodiscard]] virtual platform::Connection onComplete(std::function<void()> listener) = 0;
};
