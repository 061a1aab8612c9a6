/*
 * Drives one display tree: time goes in through advanceTime(), pointer events through
 * handlePointer(), and the picture comes out of render(). Drawing and touch both rest on
 * stageToWindow(), used forwards to place the tree in the window and inverted to find what lies
 * under the pointer, so the two agree. Setters that affect the picture raise a dirty flag, which
 * render() lowers and may use to skip a frame.
 */
#include "platform/display/Stage.h"

#include <algorithm>

#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Renderer.h"
#include "platform/display/TouchEvent.h"

namespace platform::display {

Stage::Stage(float stageWidth, float stageHeight)
    : stageWidth_(stageWidth),
      stageHeight_(stageHeight),
      viewport_{0, 0, stageWidth, stageHeight},
      windowWidth_(static_cast<int>(stageWidth)),
      windowHeight_(static_cast<int>(stageHeight)),
      native_(std::make_shared<NativeLayer>(this)) {}

Stage::~Stage() {
    // The layer was given a raw pointer to this stage and is held by a shared pointer, so it may
    // outlive the stage and must let go of it here.
    native_->detachOwner();
}

void Stage::setStageSize(float width, float height) {
    stageWidth_ = width;
    stageHeight_ = height;
    dirty_ = true;
}

void Stage::setViewport(const Rectangle& viewport) {
    viewport_ = viewport;
    dirty_ = true;
}

void Stage::setWindowSize(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
    dirty_ = true;
}

void Stage::setColor(std::uint32_t rgb) {
    color_ = rgb & 0xFFFFFF;
    dirty_ = true;
}

void Stage::start() {
    running_ = true;
    dirty_ = true;
}

// With a 768 by 1364 stage and a viewport at (100, 0) of 384 by 682, both scales are 0.5 and stage
// point (200, 100) lands on window pixel (200, 50). A stage side of zero takes scale 1 instead of
// dividing by zero.
Matrix Stage::stageToWindow() const {
    const float sx = stageWidth_ > 0 ? viewport_.width / stageWidth_ : 1;
    const float sy = stageHeight_ > 0 ? viewport_.height / stageHeight_ : 1;
    return {sx, 0, 0, sy, viewport_.x, viewport_.y};
}

Point Stage::windowToStage(float windowX, float windowY) const {
    return stageToWindow().inverted().apply(windowX, windowY);
}

DisplayObject* Stage::hitTest(Point local) {
    if (!visible() || !touchable())
        return nullptr;
    if (DisplayObject* hit = Sprite::hitTest(local))
        return hit;
    // Empty area inside the design rectangle belongs to the stage itself; beyond it only a child
    // can be hit.
    return Rectangle{0, 0, stageWidth_, stageHeight_}.contains(local) ? this : nullptr;
}

void Stage::advanceTime(double seconds) {
    if (!running_)
        return;
    juggler_.advanceTime(seconds);
    tweens_.advanceFrame();

    // The listening objects on this stage, in tree order (an object before its children, children in
    // their order), as a walk of the whole tree would meet them.
    struct Listening {
        std::vector<int> path;
        std::shared_ptr<DisplayObject> object;
    };
    std::vector<Listening> listening;
    auto& all = DisplayObject::enterFrameObjects();
    // Objects that no longer listen are dropped by moving the last entry into their slot; i stays
    // put so that the moved entry is checked next.
    for (std::size_t i = 0; i < all.size();) {
        DisplayObject* n = all[i];
        if (!n->hasEventListener(Event::ENTER_FRAME)) {
            n->inEnterFrameObjects_ = false;
            all[i] = all.back();
            all.pop_back();
            continue;
        }
        ++i;
        if (n->stage() != this)
            continue;
        auto sp = n->weak_from_this().lock();
        if (!sp)
            continue;
        Listening l{{}, std::move(sp)};
        for (DisplayObject* c = n; c->parent(); c = c->parent())
            l.path.push_back(c->parent()->getChildIndex(c));
        std::reverse(l.path.begin(), l.path.end());
        listening.push_back(std::move(l));
    }
    // Paths of child indices compare like words in a dictionary: {0}, {0, 2}, {1}, with a parent
    // ahead of its children. The stage's own path is empty and comes first.
    std::sort(listening.begin(), listening.end(),
              [](const Listening& a, const Listening& b) { return a.path < b.path; });
    std::vector<std::shared_ptr<DisplayObject>> listeners;
    listeners.reserve(listening.size());
    for (auto& l : listening) listeners.push_back(std::move(l.object));
    // The loop runs over a snapshot that shares ownership, so listeners can change the tree
    // meanwhile: objects that have left the stage are skipped, and new listeners wait for the next
    // frame.
    for (auto& n : listeners) {
        if (n.get() != this && !n->stage())
            continue;
        EnterFrameEvent e(seconds);
        n->dispatchEvent(e);
    }
}

bool Stage::render(Renderer& renderer) {
    if (!running_)
        return false;
    if (skipUnchanged_ && !dirty_)
        return false;
    // Lowered before drawing, so a change made while drawing still asks for another frame.
    dirty_ = false;
    renderer.setClip(std::nullopt);
    renderer.clear(0x000000);
    const Rectangle out{0, 0, static_cast<float>(renderer.outputWidth()),
                        static_cast<float>(renderer.outputHeight())};
    renderer.setClip(viewport_.intersection(out));
    const Matrix m = stageToWindow();
    // The output was cleared to black; other colours fill the design space.
    if (color_ != 0x000000)
        renderer.drawQuad(nullptr, m, {0, 0, stageWidth_, stageHeight_}, color_, 1);
    if (visible() && alpha() > 0)
        Sprite::render(renderer, m, alpha());
    renderer.setClip(std::nullopt);
    if (native_->visible() && native_->alpha() > 0) {
        native_->draw(renderer, native_->transformationMatrix(), native_->alpha());
    }
    renderer.flush();
    return true;
}

void Stage::handlePointer(TouchPhase phase, float windowX, float windowY) {
    if (!running_)
        return;
    const Point p = windowToStage(windowX, windowY);
    std::shared_ptr<DisplayObject> target;
    switch (phase) {
        case TouchPhase::Began: {
            DisplayObject* hit = hitTest(p);
            // Without a hit, the later moves and the end of this touch are ignored too.
            touching_ = hit != nullptr;
            if (!hit)
                return;
            target = hit->weak_from_this().lock();
            touch_.set(TouchPhase::Began, p, p, target);
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Ended: {
            if (!touching_)
                return;
            const Point previous{touch_.globalX(), touch_.globalY()};
            DisplayObject* t = touch_.target();
            target = t ? t->weak_from_this().lock() : nullptr;
            touch_.set(phase, p, previous, target);
            if (phase == TouchPhase::Ended)
                touching_ = false;
            break;
        }
    }
    if (!target || target->isDisposed())
        return;
    TouchEvent e(touch_);
    target->dispatchEvent(e);
}

}  // namespace platform::display
