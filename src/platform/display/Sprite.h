#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform::display {

// A container: children drawn in order, the last one on top. Adding a child sends "added" (bubbling) on
// it and, when the container is on the stage, "addedToStage" to the child and then to each of its
// descendants, parent first; removal sends "removed" and "removedFromStage" the same way, before the
// child leaves. Everything is synchronous.
class Sprite : public DisplayObject {
  public:
    Sprite() = default;
    ~Sprite() override;

    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    // A child already elsewhere is first removed from its old parent (when a listener of that removal
    // puts it somewhere else or disposes it, it stays so and the call gives null). Adding an object to
    // itself or to one of its own descendants is refused with a log line and gives null.
    DisplayObject* addChild(std::shared_ptr<DisplayObject> child);
    DisplayObject* addChildAt(std::shared_ptr<DisplayObject> child, int index);
    template <typename T>
    T* add(std::shared_ptr<T> child) {
        return static_cast<T*>(addChild(std::move(child)));
    }

    // Removal of an object that is not a child does nothing and gives null.
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child, bool dispose = false);
    std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);
    // Removes the children from `begin` up to and including `end` (negative: the last child).
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    DisplayObject* getChildAt(int index) const;  // null outside the range
    DisplayObject* getChildByName(std::string_view name) const;
    std::shared_ptr<DisplayObject> childPtr(const DisplayObject* child) const;
    int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* a, DisplayObject* b);
    void swapChildrenAt(int i, int j);
    // Moves a child to the top of this container.
    void bringToFront(DisplayObject* child);
    // Whether the object is this container or lies somewhere inside it.
    bool contains(const DisplayObject* object) const;

    Rectangle localBounds() const override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local) override;

  protected:
    void render(Renderer& renderer, const Matrix& matrix, float alpha) override;
    void releaseContent() override;

  private:
    void broadcast(DisplayObject* from, const char* type);

    std::vector<std::shared_ptr<DisplayObject>> children_;
    Matrix drawnWith_;  // the matrix this container was last drawn with
};

}  // namespace platform::display
