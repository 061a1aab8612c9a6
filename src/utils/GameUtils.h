#pragma once

#include <map>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

// Static helpers shared by the gameplay and the level elements: display order among siblings, the search
// up the display tree, rotation of points, the unrotated size of a turned object and a value test.
class GameUtils {
  public:
    GameUtils() = delete;

    // Moves the target to the top of its parent; without a target or parent nothing happens.
    static void bringToFront(platform::display::DisplayObject* target);
    // Moves the target to `index` among its parent's children (past the end: last).
    static void bringToBack(platform::display::DisplayObject* target, int index = 1);

    // The target itself or its nearest ancestor of type T, never the stage (the walk stops there).
    template <class T>
    static T* getParentObjectByClass(platform::display::DisplayObject* target) {
        for (auto* o = target; o && !dynamic_cast<platform::display::Stage*>(o); o = o->parent()) {
            if (auto* hit = dynamic_cast<T*>(o))
                return hit;
        }
        return nullptr;
    }

    // The start point turned about the centre by `angle` radians (clockwise on screen, y pointing down);
    // a new point, the start point is left unchanged.
    static platform::display::Point getNewPointAfterRotation(platform::display::Point start,
                                                             platform::display::Point centre, double angle);

    // The object's own, unrotated width and height worked back from its bounds in its parent. Where the
    // bounds cannot tell them apart (rotations near odd multiples of 45 degrees) the result is the size a
    // square of those bounds has, W / (|cos r| + |sin r|), exact for square pictures; never NaN.
    static double getWidthAfterRot(const platform::display::DisplayObject& object);
    static double getHeightAfterRot(const platform::display::DisplayObject& object);
    // The same for given bounds and rotation.
    static double widthAfterRot(double boundsW, double boundsH, double rotation);
    static double heightAfterRot(double boundsW, double boundsH, double rotation);

    // Rounds both coordinates in place, halves up (2.5 -> 3, -2.5 -> -2), and returns the same point.
    static platform::display::Point& roundPoint(platform::display::Point& p);

    static double getRadiansByDegree(double degrees);

    // Whether the object holds at least one value under any key.
    template <class Map>
    static bool isObjectContainsValues(const Map& object) {
        return !object.empty();
    }
};
