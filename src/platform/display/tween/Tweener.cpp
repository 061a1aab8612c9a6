/*
 * Turns requests to move values over a number of frames into tweens and steps them. The named to()
 * resolves its names and hands over to the other to(), which, like animate(), reduces the request
 * to channels: a getter, a setter and an end value. Both then go through add(), the one place
 * where a tween is made and put into tweens_. From there advanceFrame() drives the list, while the
 * remove and query methods pick out tweens by comparing the address each was made with.
 */
#include "platform/display/tween/Tweener.h"

#include "platform/base/Log.h"
#include "platform/display/DisplayObject.h"

namespace platform::display::tween {

std::optional<Property> propertyFromName(std::string_view name) {
    // Names must match exactly, case included: "scaleX" gives Property::ScaleX, while "scalex"
    // falls through to nullopt.
    static const std::pair<std::string_view, Property> table[] = {
        {"x", Property::X},           {"y", Property::Y},           {"scaleX", Property::ScaleX},
        {"scaleY", Property::ScaleY}, {"scale", Property::Scale},   {"rotation", Property::Rotation},
        {"alpha", Property::Alpha},   {"pivotX", Property::PivotX}, {"pivotY", Property::PivotY},
        {"width", Property::Width},   {"height", Property::Height},
    };
    for (const auto& [n, p] : table) {
        if (n == name)
            return p;
    }
    return std::nullopt;
}

namespace {

// The lambdas capture the bare pointer and do not keep the object alive, so a channel may be
// called only while the object exists. That is why to() also passes a weak pointer to the target.
Tween::Channel channelFor(DisplayObject* o, Property p, double end) {
    Tween::Channel c;
    c.end = end;
    switch (p) {
        case Property::X:
            c.get = [o] { return o->x(); };
            c.set = [o](double v) { o->setX(static_cast<float>(v)); };
            break;
        case Property::Y:
            c.get = [o] { return o->y(); };
            c.set = [o](double v) { o->setY(static_cast<float>(v)); };
            break;
        case Property::ScaleX:
            c.get = [o] { return o->scaleX(); };
            c.set = [o](double v) { o->setScaleX(static_cast<float>(v)); };
            break;
        case Property::ScaleY:
            c.get = [o] { return o->scaleY(); };
            c.set = [o](double v) { o->setScaleY(static_cast<float>(v)); };
            break;
        case Property::Scale:
            // One number has to stand for the pair, so scaleX is read; with scaleX 1 and scaleY 3
            // this yields 1.
            c.get = [o] { return o->scaleX(); };
            c.set = [o](double v) { o->setScale(static_cast<float>(v)); };
            break;
        case Property::Rotation:
            c.get = [o] { return o->rotation(); };
            c.set = [o](double v) { o->setRotation(static_cast<float>(v)); };
            break;
        case Property::Alpha:
            c.get = [o] { return o->alpha(); };
            c.set = [o](double v) { o->setAlpha(static_cast<float>(v)); };
            break;
        case Property::PivotX:
            c.get = [o] { return o->pivotX(); };
            c.set = [o](double v) { o->setPivotX(static_cast<float>(v)); };
            break;
        case Property::PivotY:
            c.get = [o] { return o->pivotY(); };
            c.set = [o](double v) { o->setPivotY(static_cast<float>(v)); };
            break;
        case Property::Width:
            c.get = [o] { return o->width(); };
            c.set = [o](double v) { o->setWidth(static_cast<float>(v)); };
            break;
        case Property::Height:
            c.get = [o] { return o->height(); };
            c.set = [o](double v) { o->setHeight(static_cast<float>(v)); };
            break;
    }
    return c;
}

}  // namespace

// The cases mirror the setters in channelFor(). A new Property needs a case in both switches, and
// a row in propertyFromName() if it is to be reachable by name.
void setProperty(DisplayObject& target, Property property, double value) {
    const float v = static_cast<float>(value);
    switch (property) {
        case Property::X:
            target.setX(v);
            break;
        case Property::Y:
            target.setY(v);
            break;
        case Property::ScaleX:
            target.setScaleX(v);
            break;
        case Property::ScaleY:
            target.setScaleY(v);
            break;
        case Property::Scale:
            target.setScale(v);
            break;
        case Property::Rotation:
            target.setRotation(v);
            break;
        case Property::Alpha:
            target.setAlpha(v);
            break;
        case Property::PivotX:
            target.setPivotX(v);
            break;
        case Property::PivotY:
            target.setPivotY(v);
            break;
        case Property::Width:
            target.setWidth(v);
            break;
        case Property::Height:
            target.setHeight(v);
            break;
    }
}

std::shared_ptr<Tween> Tweener::add(std::weak_ptr<const void> target, const void* key,
                                    const DisplayObject* display, int frames,
                                    std::vector<Tween::Channel> channels, TweenOptions options) {
    // The curve is looked up first because options is moved into the tween further down. After the
    // fallback the tween still carries the unknown name in its options, but runs with the linear
    // function.
    Transitions::Function ease = Transitions::get(options.transition);
    if (!ease) {
        platform::log("display",
                      "Warning. Tween: unknown transition '" + options.transition + "', linear used");
        ease = Transitions::get("linear");
    }
    auto t = std::make_shared<Tween>(std::move(target), key, display, frames, std::move(channels),
                                     std::move(options), ease);
    // A tween stays until it ends or is killed; the list's connection is not needed.
    tweens_.add(t).release();
    return t;
}

std::shared_ptr<Tween> Tweener::to(const std::shared_ptr<DisplayObject>& target, int frames,
                                   const Values& values, TweenOptions options) {
    if (!target)
        return nullptr;
    std::vector<Tween::Channel> channels;
    // Channels keep the order of the list, and a property given twice gets two channels. An empty
    // list is not refused: it makes a tween without channels.
    for (const auto& [p, v] : values) channels.push_back(channelFor(target.get(), p, v));
    // The address serves for matching in removeTweens() and hasTweens(), while the weak pointer
    // follows the target's lifetime without extending it.
    const DisplayObject* key = target.get();
    return add(std::weak_ptr<const void>(target), key, key, frames, std::move(channels), std::move(options));
}

std::shared_ptr<Tween> Tweener::to(const std::shared_ptr<DisplayObject>& target, int frames,
                                   const NamedValues& values, TweenOptions options) {
    Values list;
    for (const auto& [name, v] : values) {
        // One bad name does not stop the rest: {"x", 10} and {"foo", 1} leave just X with 10. If
        // no name is known, a tween without channels is still made.
        if (auto p = propertyFromName(name)) {
            list.emplace_back(*p, v);
        } else {
            platform::log("display", "Warning. Tween: unknown property '" + name + "'");
        }
    }
    // The null check on the target happens in the called overload, so unknown names are logged
    // even when no tween results.
    return to(target, frames, list, std::move(options));
}

std::shared_ptr<Tween> Tweener::animate(const std::shared_ptr<const void>& owner, int frames,
                                        std::function<double()> get, std::function<void(double)> set,
                                        double end, TweenOptions options) {
    // Calling an empty std::function throws, so missing accessors are turned down here rather than
    // met in the middle of a frame.
    if (!owner || !get || !set)
        return nullptr;
    std::vector<Tween::Channel> channels{Tween::Channel{std::move(get), std::move(set), end, 0}};
    // The owner is held weakly, but a getter or setter that captures a shared_ptr to it would keep
    // it alive as long as the tween holds them. There is no display object here, hence the null.
    return add(owner, owner.get(), nullptr, frames, std::move(channels), std::move(options));
}

void Tweener::removeTweens(const DisplayObject* target) {
    // The cast selects the const void* overload; without it this function would call itself
    // without end.
    removeTweens(static_cast<const void*>(target));
}

void Tweener::removeTweens(const void* owner) {
    tweens_.forEach([&](const std::shared_ptr<Tween>& t) {
        if (t->target() == owner)
            t->kill();
    });
}

void Tweener::removeAll() {
    tweens_.forEach([](const std::shared_ptr<Tween>& t) { t->kill(); });
}

bool Tweener::hasTweens(const DisplayObject* target) const {
    return hasTweens(static_cast<const void*>(target));
}

bool Tweener::hasTweens(const void* owner) const {
    return tweens_.anyOf(
        [&](const std::shared_ptr<Tween>& t) { return t->target() == owner && !t->targetGone(); });
}

std::size_t Tweener::count() const {
    return tweens_.countIf([](const std::shared_ptr<Tween>& t) { return !t->targetGone(); });
}

void Tweener::advanceFrame() {
    // No tween is stepped while paused, and the missed frames are not made up after resuming. The
    // list is still compacted, so finished entries need not wait for the resume.
    if (paused_) {
        tweens_.compact();
        return;
    }
    tweens_.visit([](const std::shared_ptr<Tween>& t) {
        t->advanceFrame();
        return true;
    });
}

}  // namespace platform::display::tween
