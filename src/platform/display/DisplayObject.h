#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/EventDispatcher.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Renderer.h"
#include "platform/display/Texture.h"

namespace platform::display {

class FragmentFilter;
class Renderer;
class Sprite;
class Stage;

// The base of everything on the display: a transform (position, pivot, scale, rotation in radians),
// alpha, visibility, touchability and a name; bounds in any object's space; hit tests; events that
// bubble up the parent chain.
//
// Display objects live in std::shared_ptr (create them with std::make_shared). A parent holds its
// children; a child knows its parent by a plain pointer that the parent clears.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
  public:
    DisplayObject() = default;
    ~DisplayObject() override;

    float x() const { return x_; }
    float y() const { return y_; }
    float pivotX() const { return pivotX_; }
    float pivotY() const { return pivotY_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float rotation() const { return angleKnown_ ? rotation_ : angleOfDirection(); }
    float alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    bool touchable() const { return touchable_; }
    const std::string& name() const { return name_; }

    void setX(float v);
    void setY(float v);
    void setPosition(float x, float y);
    void setPivotX(float v);
    void setPivotY(float v);
    void setPivot(float x, float y);
    void setScaleX(float v);
    void setScaleY(float v);
    void setScale(float v);
    void setRotation(float radians);
    // Places and turns the object in one change: what setPosition and setRotation do one after the
    // other, with one notice up the tree.
    void setPositionAndRotation(float x, float y, float radians);
    // Places the object and lays its x axis along the direction (dx, dy). Its rotation reads as
    // atan2(dy, dx) rounded to a float, worked out only when it is read; its transform takes its cosine
    // and sine from the direction itself (which differ from those of that rotation by a float's rounding).
    // The same place and direction again change nothing. A direction of length 0, or not finite, turns it
    // by atan2(dy, dx) as setPositionAndRotation does.
    void setPositionAndDirection(float x, float y, double dx, double dy);
    void setAlpha(float v);  // kept within 0..1
    void setVisible(bool v);
    void setTouchable(bool v) { touchable_ = v; }
    void setName(std::string n) { name_ = std::move(n); }

    // Width and height in the parent's space, rotation and scale included. Setting them changes the
    // scale (text fields override this and change their box).
    float width() const { return bounds().width; }
    float height() const { return bounds().height; }
    virtual void setWidth(float w);
    virtual void setHeight(float h);

    // The object's box in its own coordinates (before its transform).
    virtual Rectangle localBounds() const = 0;
    // Bounds in the space of `targetSpace`; null means the root (stage) space.
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    Rectangle bounds() const;  // in the parent's space

    // Local to parent.
    const Matrix& transformationMatrix() const;
    // From this object's space into `targetSpace` (null: the root space).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // The topmost visible, touchable object under a point given in this object's space, or null.
    virtual DisplayObject* hitTest(Point local);

    Sprite* parent() const { return parent_; }
    DisplayObject* root() const;
    // The stage this object is on, or null. Found once and kept until any object of any tree gets or
    // loses a parent (the trees' shape counter moves).
    Stage* stage() const;
    void removeFromParent(bool dispose = false);

    // Marks the object dead, detaches it, releases its content (a container disposes its children),
    // removes its listeners and its filters. Safe to call more than once; an override calls the base.
    virtual void dispose();
    bool isDisposed() const { return disposed_; }

    // Filters applied in order to the object's picture, which is rendered once into a cached texture
    // and drawn again until the object or its content changes.
    // After changing a filter's settings, call contentChanged() (or set the filters again).
    void setFilters(std::vector<std::shared_ptr<FragmentFilter>> filters);
    void setFilter(std::shared_ptr<FragmentFilter> filter);
    const std::vector<std::shared_ptr<FragmentFilter>>& filters() const { return filters_; }

    // Events of a bubbling type run along the parent chain: this object, its parent, and so on.
    void dispatchEvent(Event& event) override;

    // Draws the object with its filters, if any. `matrix` maps the object's space to the output.
    void draw(Renderer& renderer, const Matrix& matrix, float alpha) {
        if (filtered_) {
            drawFiltered(renderer, matrix, alpha);
        } else {
            render(renderer, matrix, alpha);
        }
    }

    // Call when what the object shows changed (texture, text, children); a transform change is
    // reported by the setters themselves.
    void contentChanged();

    // While one lives, a change of place, turn, pivot, scale, alpha or visibility of a child of `container`
    // marks only the child: the notice up the tree that it sends (the filter caches above, the root's
    // redraw) is held back and sent once from the container when the batch ends, if one was held back.
    // For many children changed at once; the container must outlive the batch, and nothing is drawn
    // meanwhile. Batches nest; a null container holds nothing back.
    class ChildChanges {
      public:
        explicit ChildChanges(DisplayObject* container);
        ~ChildChanges();
        ChildChanges(const ChildChanges&) = delete;
        ChildChanges& operator=(const ChildChanges&) = delete;

      private:
        DisplayObject* container_;
        const DisplayObject* outer_;
        bool outerHeld_;
    };

  protected:
    // Draws the object's own content; `matrix` maps its space to the output.
    virtual void render(Renderer& renderer, const Matrix& matrix, float alpha) = 0;
    // Called on the root of a tree when something in it changed (the stage asks for a redraw).
    virtual void treeChanged() {}
    // Releases what the object holds (textures, children); part of dispose().
    virtual void releaseContent() {}
    virtual bool isStageObject() const { return false; }
    void listenerAdded(const std::string& type) override;

    // An object that draws as one textured quad (an image) keeps it here, so that its container batches
    // the quad without calling render(); such an object's render() draws exactly this quad. A null page
    // is no such quad: the container calls render(). The rectangle must be finite.
    struct QuadSource {
        Texture::Page* page = nullptr;
        TextureCoords coords;
        Rectangle rect;                     // in the object's space
        std::uint32_t colour = 0xFFFFFFFF;  // an opaque vertex colour (Renderer::vertexColour)
    };
    QuadSource& quadSource() { return quad_; }
    const QuadSource& quadSource() const { return quad_; }

  private:
    friend class Sprite;
    friend class Stage;
    // Every display object that has had an "enterFrame" listener, so the stage reaches them without
    // walking its tree. An object leaves it when it is destroyed, or when the stage finds it without
    // such a listener.
    static std::vector<DisplayObject*>& enterFrameObjects();
    void transformChanged();
    void invalidateFrom(DisplayObject* start);
    void drawFiltered(Renderer& renderer, const Matrix& matrix, float alpha);

    // First, together, what the draw walk reads of an object whose transform did not change: within 80
    // bytes, so that two cache lines hold it wherever the object starts.
    // Visible, not transparent and not scaled to nothing.
    bool drawable_ = true;
    // The parent draws this object through `world_`, its transform followed by the matrix the parent was
    // last drawn with; stale when the transform changed, the object moved to another parent, or the
    // parent was drawn with another matrix since (see Sprite::render). A world transform that is not
    // finite draws nothing.
    enum class World : std::uint8_t { Stale, Finite, NotFinite };
    World worldState_ = World::Stale;
    bool filtered_ = false;  // has a filter cache
    mutable bool localDirty_ = true;
    float alpha_ = 1;
    Matrix world_;
    QuadSource quad_;

    float x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1;
    // Turned by an angle, or along a direction (setPositionAndDirection), whose angle is worked out into
    // rotation_ when it is first read.
    mutable float rotation_ = 0;
    mutable bool angleKnown_ = true;
    bool directed_ = false;
    double directionX_ = 1, directionY_ = 0;
    float angleOfDirection() const;
    bool visible_ = true;
    bool touchable_ = true;
    bool disposed_ = false;
    bool inEnterFrameObjects_ = false;
    mutable Matrix local_;
    // Every write of parent_ goes through setParent, which moves the shape counter.
    void setParent(Sprite* parent) {
        parent_ = parent;
        ++treeShape_;
    }
    Sprite* parent_ = nullptr;
    static std::uint64_t treeShape_;
    mutable std::uint64_t stageShape_ = 0;  // the counter when stage_ was found (0: never)
    mutable Stage* stage_ = nullptr;
    std::string name_;

    std::vector<std::shared_ptr<FragmentFilter>> filters_;
    struct FilterCache;
    std::shared_ptr<FilterCache> filterCache_;
};

}  // namespace platform::display
