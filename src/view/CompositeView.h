#pragma once

#include "view/ComponentView.h"

// A view with an ordered list of child views (level elements, the physics world view, levels, pop-ups).
// Lookups by class name or id match substrings, case-sensitively; a child without one never matches.
class CompositeView : public ComponentView {
  public:
    using ComponentView::ComponentView;

    // Appends the child; null is ignored.
    void add(std::shared_ptr<IViewObject> child) override;
    // The first occurrence is destroyed with removeFromStage and leaves the list; absent: nothing.
    void remove(const std::shared_ptr<IViewObject>& child, bool removeFromStage = false) override;
    std::shared_ptr<IViewObject> getChildByClassName(const std::string& text) const override;
    std::shared_ptr<IViewObject> getChildById(const std::string& text) const override;
    // The live list itself.
    std::vector<std::shared_ptr<IViewObject>>& getAllChildren() override { return children_; }

    // Removes (and so destroys) every child, first to last, then unregisters the composite.
    void destroy(bool removeFromStage = false) override;
    // create(true), then every child is shown in the inner container without registering.
    virtual void createComposite();

  private:
    std::vector<std::shared_ptr<IViewObject>> children_;
};
