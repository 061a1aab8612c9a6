/*
 * Keeps child views in insertion order and guards the list against changes made while children are
 * being destroyed or shown, since those calls can reach back into it. Lookups return the first
 * match in list order.
 */
#include "view/CompositeView.h"

#include <algorithm>

#include "platform/display/DisplayObject.h"

void CompositeView::add(std::shared_ptr<IViewObject> child) {
    if (child)
        children_.push_back(std::move(child));
}

void CompositeView::remove(const std::shared_ptr<IViewObject>& child, bool removeFromStage) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    // This copy keeps the child alive and findable after its destroy; the parameter may refer to a
    // list slot itself, as it does when destroy() passes front().
    auto keep = *it;
    keep->destroy(removeFromStage);
    // The destroy may have changed the list.
    it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end())
        children_.erase(it);
}

std::shared_ptr<IViewObject> CompositeView::getChildByClassName(const std::string& text) const {
    for (const auto& c : children_) {
        std::string name = c->className();
        // An empty search text matches the first child that has a name.
        if (!name.empty() && name.find(text) != std::string::npos)
            return c;
    }
    return nullptr;
}

std::shared_ptr<IViewObject> CompositeView::getChildById(const std::string& text) const {
    for (const auto& c : children_) {
        std::string id = c->id();
        if (!id.empty() && id.find(text) != std::string::npos)
            return c;
    }
    return nullptr;
}

void CompositeView::destroy(bool removeFromStage) {
    while (!children_.empty()) remove(children_.front(), removeFromStage);
    ComponentView::destroy(removeFromStage);
}

void CompositeView::createComposite() {
    create(true);
    // Showing a child may run its own creation code, so the loop walks a copy that stays valid if
    // the list changes.
    auto children = children_;
    for (const auto& c : children) {
        // Must come before addChild: reaching the stage can run the child's create(), which reads
        // this flag to decide on registering.
        c->setNeedRegister(false);
        container()->addChild(c->display().shared_from_this());
    }
}
