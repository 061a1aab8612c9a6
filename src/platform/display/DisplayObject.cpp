/*
 * Holds a display object's transform, its links to the tree and its filtered picture, and works
 * out the derived parts as late as it can. Setters drop equal values, store the new one and call
 * transformChanged(), which marks the local matrix stale and sends a notice up the parents;
 * transformationMatrix() rebuilds the matrix when it is next read. contentChanged() sends the same
 * notice, starting at the object itself. The notice clears the filter caches on its way and ends
 * in treeChanged() on the root. The batch state, the enter-frame list and the tree shape counter
 * are shared by all objects and have no lock.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/display/FragmentFilter.h"
#include "platform/display/Renderer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"

namespace platform::display {

namespace {
// The container of the innermost ChildChanges, and whether a notice from one of its children was held back.
const DisplayObject* batchedContainer = nullptr;
bool batchHeld = false;
}  // namespace

// Saves the outer batch's state and starts with nothing held, so batches work as a stack and must
// end in reverse order of their start.
DisplayObject::ChildChanges::ChildChanges(DisplayObject* container)
    : container_(container), outer_(batchedContainer), outerHeld_(batchHeld) {
    batchedContainer = container;
    batchHeld = false;
}

DisplayObject::ChildChanges::~ChildChanges() {
    const bool held = batchHeld;
    // The outer batch is put back before the notice goes out. contentChanged() does not look at
    // batchedContainer, so an inner batch's notice reaches the root even while an outer batch
    // lives.
    batchedContainer = outer_;
    batchHeld = outerHeld_;
    if (held && container_)
        container_->contentChanged();
}

// A valid cache with a null texture means there is nothing to draw, and that answer stands until
// the next change. `offset` is the picture's top left corner in the object's own space.
struct DisplayObject::FilterCache {
    std::shared_ptr<Texture> texture;
    Point offset;
    bool valid = false;
    bool drawingSource = false;
};

DisplayObject::~DisplayObject() {
    // The list holds plain pointers, so a destroyed object must leave it. The flag spares objects
    // that are not listed the search.
    if (inEnterFrameObjects_) {
        auto& all = enterFrameObjects();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
}

std::vector<DisplayObject*>& DisplayObject::enterFrameObjects() {
    static std::vector<DisplayObject*> all;
    return all;
}

void DisplayObject::listenerAdded(const std::string& type) {
    // The flag also keeps an object with several enterFrame listeners from being listed twice.
    if (inEnterFrameObjects_ || type != Event::ENTER_FRAME)
        return;
    inEnterFrameObjects_ = true;
    enterFrameObjects().push_back(this);
}

void DisplayObject::setX(float v) {
    if (x_ == v)
        return;
    x_ = v;
    transformChanged();
}
void DisplayObject::setY(float v) {
    if (y_ == v)
        return;
    y_ = v;
    transformChanged();
}
void DisplayObject::setPosition(float x, float y) {
    if (x_ == x && y_ == y)
        return;
    x_ = x;
    y_ = y;
    transformChanged();
}
void DisplayObject::setPivotX(float v) {
    if (pivotX_ == v)
        return;
    pivotX_ = v;
    transformChanged();
}
void DisplayObject::setPivotY(float v) {
    if (pivotY_ == v)
        return;
    pivotY_ = v;
    transformChanged();
}
void DisplayObject::setPivot(float x, float y) {
    if (pivotX_ == x && pivotY_ == y)
        return;
    pivotX_ = x;
    pivotY_ = y;
    transformChanged();
}
void DisplayObject::setScaleX(float v) {
    if (scaleX_ == v)
        return;
    scaleX_ = v;
    transformChanged();
}
void DisplayObject::setScaleY(float v) {
    if (scaleY_ == v)
        return;
    scaleY_ = v;
    transformChanged();
}
void DisplayObject::setScale(float v) {
    if (scaleX_ == v && scaleY_ == v)
        return;
    scaleX_ = scaleY_ = v;
    transformChanged();
}
void DisplayObject::setRotation(float radians) {
    // For an object turned by a direction, rotation() works out the angle first. Setting that same
    // angle leaves it directed.
    if (rotation() == radians)
        return;
    rotation_ = radians;
    angleKnown_ = true;
    directed_ = false;
    transformChanged();
}
void DisplayObject::setPositionAndRotation(float x, float y, float radians) {
    if (x_ == x && y_ == y && rotation() == radians)
        return;
    x_ = x;
    y_ = y;
    rotation_ = radians;
    angleKnown_ = true;
    directed_ = false;
    transformChanged();
}
void DisplayObject::setPositionAndDirection(float x, float y, double dx, double dy) {
    const double lengthSquared = dx * dx + dy * dy;
    // The negated test also catches NaN. Squares can overflow as well: dx = 1e200 gives infinity,
    // and the turn then goes through atan2, which copes with it.
    if (!(lengthSquared > 0) || !std::isfinite(lengthSquared)) {
        setPositionAndRotation(x, y, static_cast<float>(std::atan2(dy, dx)));
        return;
    }
    // Directions are compared by their numbers, not their angle: (1, 0) followed by (2, 0) counts
    // as a turn.
    const bool turned = !directed_ || directionX_ != dx || directionY_ != dy;
    if (x_ == x && y_ == y && !turned)
        return;
    x_ = x;
    y_ = y;
    if (turned) {
        directionX_ = dx;
        directionY_ = dy;
        directed_ = true;
        angleKnown_ = false;
    }
    transformChanged();
}
float DisplayObject::angleOfDirection() const {
    // Only the angle is filled in here; directed_ stays set, so the matrix still comes from the
    // direction.
    rotation_ = static_cast<float>(std::atan2(directionY_, directionX_));
    angleKnown_ = true;
    return rotation_;
}
void DisplayObject::setAlpha(float v) {
    // std::clamp would let NaN through, and since NaN equals nothing, each later call would then
    // count as a change.
    v = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
    if (alpha_ == v)
        return;
    alpha_ = v;
    transformChanged();
}
void DisplayObject::setVisible(bool v) {
    if (visible_ == v)
        return;
    visible_ = v;
    transformChanged();
}

// Measures the object at scale 1 or -1, then scales from there, which keeps a mirrored object
// mirrored. An unrotated box 50 wide at scale -2, set to 100, measures 50 at -1 and ends at -2. If
// it measures 0, the scale stays at 1 or -1.
void DisplayObject::setWidth(float w) {
    const float sign = scaleX_ < 0 ? -1.f : 1.f;
    setScaleX(sign);
    const float actual = width();
    if (actual != 0)
        setScaleX(sign * w / actual);
}

void DisplayObject::setHeight(float h) {
    const float sign = scaleY_ < 0 ? -1.f : 1.f;
    setScaleY(sign);
    const float actual = height();
    if (actual != 0)
        setScaleY(sign * h / actual);
}

const Matrix& DisplayObject::transformationMatrix() const {
    if (localDirty_) {
        if (directed_) {
            // The cosine and sine of the direction's angle, without the angle.
            const double length = std::sqrt(directionX_ * directionX_ + directionY_ * directionY_);
            local_ = Matrix::composeTurned(x_, y_, pivotX_, pivotY_, scaleX_, scaleY_,
                                           static_cast<float>(directionX_ / length),
                                           static_cast<float>(directionY_ / length));
        } else {
            // rotation_ can be read directly here, because whatever clears directed_ also sets
            // angleKnown_.
            local_ = Matrix::compose(x_, y_, pivotX_, pivotY_, scaleX_, scaleY_, rotation_);
        }
        localDirty_ = false;
    }
    return local_;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this)
        return {};
    Matrix up;
    for (const DisplayObject* n = this; n; n = n->parent_) {
        // The target is checked before its own matrix is added, so the result is in the target's
        // inner space. With this object at x 5 in a root at x 10, the origin maps to 5 for the
        // root as target, and to 15 for null.
        if (n == targetSpace)
            return up;
        up = up.then(n->transformationMatrix());
    }
    if (!targetSpace)
        return up;
    // The target is not an ancestor: go through the root space.
    Matrix targetUp;
    for (const DisplayObject* n = targetSpace; n; n = n->parent_)
        targetUp = targetUp.then(n->transformationMatrix());
    // Up to the root, then down into the target by the inverse of its way up. This takes both
    // objects to share a root.
    return up.then(targetUp.inverted());
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).mapRect(localBounds());
}

Rectangle DisplayObject::bounds() const {
    return transformationMatrix().mapRect(localBounds());
}

Point DisplayObject::localToGlobal(Point local) const {
    return getTransformationMatrix(nullptr).apply(local);
}

Point DisplayObject::globalToLocal(Point global) const {
    return getTransformationMatrix(nullptr).inverted().apply(global);
}

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!visible_ || !touchable_)
        return nullptr;
    return localBounds().contains(local) ? this : nullptr;
}

DisplayObject* DisplayObject::root() const {
    const DisplayObject* n = this;
    while (n->parent_) n = n->parent_;
    return const_cast<DisplayObject*>(n);
}

// Starts at 1, so that an object's initial stageShape_ of 0 never matches and the first lookup is
// made.
std::uint64_t DisplayObject::treeShape_ = 1;

Stage* DisplayObject::stage() const {
    if (stageShape_ != treeShape_) {
        DisplayObject* r = root();
        // Null is kept as an answer too, so an object off the stage does not climb the tree at
        // each call.
        stage_ = r->isStageObject() ? static_cast<Stage*>(r) : nullptr;
        stageShape_ = treeShape_;
    }
    return stage_;
}

void DisplayObject::removeFromParent(bool dispose) {
    if (parent_) {
        parent_->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

void DisplayObject::dispose() {
    if (disposed_)
        return;
    // Set before anything else, so that a dispose() reached again from the calls below returns at
    // once.
    disposed_ = true;
    // The parent's pointer may be the last one that owns this object; `keep` holds it alive until
    // the rest is released.
    auto keep = weak_from_this().lock();
    if (parent_)
        parent_->removeChild(this);
    releaseContent();
    removeEventListeners();
    filters_.clear();
    filterCache_.reset();
    filtered_ = false;
}

void DisplayObject::setFilters(std::vector<std::shared_ptr<FragmentFilter>> filters) {
    std::erase(filters, nullptr);
    filters_ = std::move(filters);
    // A new cache is made even for the same filters, which forces a new picture. Without filters
    // there is no cache, and draw() goes straight to render().
    filterCache_.reset();
    if (!filters_.empty())
        filterCache_ = std::make_shared<FilterCache>();
    filtered_ = filterCache_ != nullptr;
    contentChanged();
}

void DisplayObject::setFilter(std::shared_ptr<FragmentFilter> filter) {
    std::vector<std::shared_ptr<FragmentFilter>> list;
    if (filter)
        list.push_back(std::move(filter));
    setFilters(std::move(list));
}

void DisplayObject::dispatchEvent(Event& event) {
    // A target that is already set stays, so an event passed on to another object keeps its first
    // one.
    if (!event.target())
        event.setTarget(this);
    if (!event.bubbles()) {
        auto keep = weak_from_this().lock();
        invokeListeners(event);
        return;
    }
    // The path as it stands now, each object held (when shared-owned) for the length of the dispatch:
    // one allocation, sized by the depth.
    std::size_t depth = 0;
    for (const DisplayObject* n = this; n; n = n->parent_) ++depth;
    std::vector<std::pair<DisplayObject*, std::shared_ptr<DisplayObject>>> chain;
    chain.reserve(depth);
    for (DisplayObject* n = this; n; n = n->parent_) chain.emplace_back(n, n->weak_from_this().lock());
    for (const auto& link : chain) {
        link.first->invokeListeners(event);
        if (event.propagationStopped())
            break;
    }
}

void DisplayObject::transformChanged() {
    localDirty_ = true;
    worldState_ = World::Stale;
    // Kept ready for the draw walk. It covers this object only, not whether its parents are
    // visible.
    drawable_ = visible_ && alpha_ > 0 && scaleX_ != 0 && scaleY_ != 0;
    if (parent_) {
        if (parent_ == batchedContainer) {
            batchHeld = true;
            return;
        }
        // Starts at the parent, because this object's own filtered picture is made in its own
        // space and does not depend on its transform or alpha.
        invalidateFrom(parent_);
    } else {
        treeChanged();
    }
}

void DisplayObject::contentChanged() {
    invalidateFrom(this);
}

void DisplayObject::invalidateFrom(DisplayObject* start) {
    DisplayObject* last = start;
    // The walk does not stop at a cache that is already invalid, since the root must still be
    // told.
    for (DisplayObject* n = start; n; n = n->parent_) {
        if (n->filterCache_)
            n->filterCache_->valid = false;
        last = n;
    }
    last->treeChanged();
}

void DisplayObject::drawFiltered(Renderer& renderer, const Matrix& matrix, float alpha) {
    // The copy keeps this cache alive if setFilters() replaces it while the picture is being made.
    auto cache = filterCache_;
    // While the source picture is being made, a draw of this object must give its plain content,
    // or it would start another picture of itself.
    if (cache->drawingSource) {
        render(renderer, matrix, alpha);
        return;
    }
    if (!cache->valid) {
        cache->texture.reset();
        // Set before rendering, so that a change reported meanwhile clears it again and the next
        // draw makes a new picture.
        cache->valid = true;
        const Rectangle b = getBounds(this);
        int pad = 0;
        for (const auto& f : filters_) pad += std::max(0, f->padding());
        // Paddings add up, as each filter may spread what the one before it made. A box 100.2 wide
        // with paddings 3 and 2 gives 101 + 10 = 111 pixels.
        const int w = static_cast<int>(std::ceil(b.width)) + 2 * pad;
        const int h = static_cast<int>(std::ceil(b.height)) + 2 * pad;
        constexpr int kMaxSide = 4096;
        // An empty box or a side above kMaxSide leaves the texture null, and the object then draws
        // nothing.
        if (b.width > 0 && b.height > 0 && w <= kMaxSide && h <= kMaxSide) {
            cache->drawingSource = true;
            // Moves the box's corner to (pad, pad): with b.x = -20 and pad 5 the shift is 25, and
            // the offset below is -25, which undoes it.
            platform::Bitmap img =
                renderer.renderToImage(*this, Matrix::translation(pad - b.x, pad - b.y), w, h);
            cache->drawingSource = false;
            for (const auto& f : filters_) {
                if (img.empty())
                    break;
                img = f->apply(img);
            }
            cache->texture = Texture::fromImage(std::move(img));
            cache->offset = {b.x - pad, b.y - pad};
        }
    }
    if (!cache->texture)
        return;
    // Matrix and alpha are applied only here, so moving or fading the object reuses the picture.
    renderer.drawQuad(cache->texture.get(), matrix,
                      {cache->offset.x, cache->offset.y, cache->texture->width(), cache->texture->height()},
                      0xFFFFFF, alpha);
}

}  // namespace platform::display
