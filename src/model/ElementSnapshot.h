#pragma once

class IViewObject;

// An element's geometry as the effect commands read it, taken when a request is made: an exploding
// element is destroyed before its blast is shown, so the blast reads this instead of the element.
struct ElementSnapshot {
    float x = 0;
    float y = 0;
    float rotation = 0;  // radians
    float width = 0;     // current display size (rotation and scale included)
    float height = 0;
    double widthMax = 0;  // unrotated size measured at creation (0 for views that are no level element)
    double heightMax = 0;
    bool correctPos = false;  // the element record's correctPos

    static ElementSnapshot of(IViewObject& element);
};
