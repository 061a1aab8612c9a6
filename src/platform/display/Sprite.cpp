#include "platform/display/Sprite.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/display/Renderer.h"

namespace platform::display {

Sprite::~Sprite() {
    for (auto& c : children_) c->setParent(nullptr);
}

DisplayObject* Sprite::addChild(std::shared_ptr<DisplayObject> child) {
    const int index = numChildren() - ((child && child->parent_ == this) ? 1 : 0);
    return addChildAt(std::move(child), index);
}

DisplayObject* Sprite::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child)
        return nullptr;
    // Refuse cycles: the child may not be this container or one of its ancestors.
    for (const DisplayObject* n = this; n; n = n->parent_) {
        if (n == child.get()) {
            platform::log("display",
                          "Error. addChild: an object cannot be added to itself or to one of its children");
            return nullptr;
        }
    }
    if (child->isDisposed()) {
        platform::log("display", "Error. addChild: the object '" + child->name() + "' is disposed");
        return nullptr;
    }
    if (child->parent_ == this) {
        setChildIndex(child.get(), index);
        return child.get();
    }
    // Listeners may drop this container's last owner; it must last until the call returns.
    const auto self = weak_from_this().lock();
    if (child->parent_) {
        child->parent_->removeChild(child.get());
        // A listener of the removal may have put the child somewhere else, or disposed it: it stays so.
        if (child->parent_ == this) {
            setChildIndex(child.get(), index);
            return child.get();
        }
        if (child->parent_ || child->isDisposed())
            return nullptr;
    }
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->setParent(this);
    child->localDirty_ = true;
    child->worldState_ = World::Stale;
    contentChanged();

    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    if (stage() && child->parent_ == this)
        broadcast(child.get(), Event::ADDED_TO_STAGE);
    return child.get();
}

std::shared_ptr<DisplayObject> Sprite::removeChild(DisplayObject* child, bool dispose) {
    int index = getChildIndex(child);
    if (index < 0)
        return nullptr;
    std::shared_ptr<DisplayObject> keep = children_[static_cast<std::size_t>(index)];
    // Listeners may drop this container's last owner; it must last until the call returns.
    const auto self = weak_from_this().lock();
    Event removed(Event::REMOVED, true);
    child->dispatchEvent(removed);
    if (stage())
        broadcast(child, Event::REMOVED_FROM_STAGE);
    // Listeners may have moved the child meanwhile.
    index = getChildIndex(child);
    if (index >= 0) {
        children_.erase(children_.begin() + index);
        child->setParent(nullptr);
        contentChanged();
    }
    if (dispose)
        child->dispose();
    return keep;
}

std::shared_ptr<DisplayObject> Sprite::removeChildAt(int index, bool dispose) {
    DisplayObject* c = getChildAt(index);
    return c ? removeChild(c, dispose) : nullptr;
}

void Sprite::removeChildren(int begin, int end, bool dispose) {
    if (end < 0 || end >= numChildren())
        end = numChildren() - 1;
    begin = std::max(begin, 0);
    const auto self = weak_from_this().lock();
    std::vector<std::shared_ptr<DisplayObject>> list;
    for (int i = begin; i <= end; ++i) list.push_back(children_[static_cast<std::size_t>(i)]);
    for (auto& c : list) removeChild(c.get(), dispose);
}

DisplayObject* Sprite::getChildAt(int index) const {
    if (index < 0 || index >= numChildren())
        return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

DisplayObject* Sprite::getChildByName(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name() == name)
            return c.get();
    }
    return nullptr;
}

std::shared_ptr<DisplayObject> Sprite::childPtr(const DisplayObject* child) const {
    const int i = getChildIndex(child);
    return i < 0 ? nullptr : children_[static_cast<std::size_t>(i)];
}

int Sprite::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child)
            return static_cast<int>(i);
    }
    return -1;
}

void Sprite::setChildIndex(DisplayObject* child, int index) {
    const int from = getChildIndex(child);
    if (from < 0)
        return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (from == index)
        return;
    auto keep = children_[static_cast<std::size_t>(from)];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(keep));
    contentChanged();
}

void Sprite::swapChildren(DisplayObject* a, DisplayObject* b) {
    swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void Sprite::swapChildrenAt(int i, int j) {
    if (i < 0 || j < 0 || i >= numChildren() || j >= numChildren() || i == j)
        return;
    std::swap(children_[static_cast<std::size_t>(i)], children_[static_cast<std::size_t>(j)]);
    contentChanged();
}

void Sprite::bringToFront(DisplayObject* child) {
    setChildIndex(child, numChildren() - 1);
}

bool Sprite::contains(const DisplayObject* object) const {
    for (const DisplayObject* n = object; n; n = n->parent_) {
        if (n == this)
            return true;
    }
    return false;
}

Rectangle Sprite::localBounds() const {
    return getBounds(this);
}

Rectangle Sprite::getBounds(const DisplayObject* targetSpace) const {
    const Matrix m = getTransformationMatrix(targetSpace);
    if (children_.empty()) {
        const Point p = m.apply(0, 0);
        return {p.x, p.y, 0, 0};
    }
    // Each child's box goes through the child's own transform and then this container's.
    bool first = true;
    Rectangle out;
    for (const auto& c : children_) {
        Rectangle r;
        if (const auto* s = dynamic_cast<const Sprite*>(c.get()); s && !s->children_.empty()) {
            r = s->getBounds(targetSpace);
        } else if (s) {
            const Point p = c->transformationMatrix().then(m).apply(0, 0);
            r = {p.x, p.y, 0, 0};
        } else {
            r = c->transformationMatrix().then(m).mapRect(c->localBounds());
        }
        out = first ? r : out.united(r);
        first = false;
    }
    return out;
}

DisplayObject* Sprite::hitTest(Point local) {
    if (!visible() || !touchable())
        return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        const Matrix& m = (*it)->transformationMatrix();
        if (!m.invertible())
            continue;
        if (DisplayObject* hit = (*it)->hitTest(m.inverted().apply(local)))
            return hit;
    }
    return nullptr;
}

void Sprite::render(Renderer& renderer, const Matrix& matrix, float alpha) {
    // The children's world transforms hold while this container is drawn with the same matrix; a new
    // one makes them all stale, also those skipped now (hidden), so that they are right when they show.
    const bool moved = !(matrix == drawnWith_);
    if (moved)
        drawnWith_ = matrix;
    // The texture of the last image batched: the next image of the same page needs no lookup. Only
    // images are batched between, which create or free no page.
    Texture::Page* lastPage = nullptr;
    void* lastHandle = nullptr;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        DisplayObject* c = children_[i].get();
        if (moved)
            c->worldState_ = World::Stale;
        if (!c->drawable_)
            continue;
        if (c->worldState_ == World::Stale) {
            const Matrix& w = c->world_ = c->transformationMatrix().then(matrix);
            // Any infinite or NaN entry makes this sum of zero products NaN; a matrix that is not finite
            // maps every corner beneath it to a point that is not finite either.
            const float probe = (((w.a + w.b) + (w.c + w.d)) + (w.tx + w.ty)) * 0.f;
            c->worldState_ = probe == probe ? World::Finite : World::NotFinite;
        }
        const float a = alpha * c->alpha_;
        if (c->worldState_ != World::Finite || !(a > 0))
            continue;
        // One quad goes straight into the batch (its render() would do the same).
        const QuadSource& q = c->quad_;
        if (q.page && !c->filtered_) {
            if (q.page != lastPage) {
                lastPage = q.page;
                lastHandle = renderer.pageHandle(*q.page);
            }
            if (lastHandle)
                renderer.drawFiniteQuad(lastHandle, c->world_, q.rect, q.coords,
                                        Renderer::withAlpha(q.colour, a));
        } else {
            c->draw(renderer, c->world_, a);
            lastPage = nullptr;
        }
    }
}

void Sprite::releaseContent() {
    auto list = children_;
    for (auto& c : list) c->dispose();
    // Children that listeners added meanwhile leave with the rest, so none keeps pointing at this.
    for (auto& c : children_) {
        if (c->parent_ == this)
            c->setParent(nullptr);
    }
    children_.clear();
}

void Sprite::broadcast(DisplayObject* from, const char* type) {
    std::vector<std::shared_ptr<DisplayObject>> order;
    std::vector<DisplayObject*> stack{from};
    while (!stack.empty()) {
        DisplayObject* n = stack.back();
        stack.pop_back();
        if (auto sp = n->weak_from_this().lock())
            order.push_back(std::move(sp));
        if (auto* s = dynamic_cast<Sprite*>(n)) {
            for (auto it = s->children_.rbegin(); it != s->children_.rend(); ++it) stack.push_back(it->get());
        }
    }
    for (auto& n : order) {
        if (!n->stage())
            continue;
        Event e(type, false);
        n->dispatchEvent(e);
    }
}

}  // namespace platform::display
