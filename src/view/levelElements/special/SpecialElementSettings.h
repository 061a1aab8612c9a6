#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/display/Point.h"

// What a special element class sets on the element base, one row per class. The constructor settings
// (touch action and flags) are made after the base constructor; the others in create, after the base
// create, in the order of the fields below (size corrections before the pivot that uses them, the adapter
// last).
struct SpecialElementSettings {
    // --- constructor ---
    std::string touchAction;
    bool isCompositePart = false;
    bool isResizable = false;
    int releaseFrame = 0;
    // --- create ---
    std::string animationClassName;
    // Taken off the shape size that the layout gave.
    double widthLess = 0;
    double heightLess = 0;
    // Replaces the shape height whatever the layout gave.
    std::optional<double> heightStart;
    // The element's pivot: the shape's centre moved by this.
    std::optional<platform::display::Point> pivotFromCentre;
    // The picture's own pivot moved by this (the picture shifts against the element).
    platform::display::Point picturePivotShift;
    // The picture loops at 31 frames per second from a random first frame.
    bool playsAt31 = false;
    // The per-tick update never removes the element for standing beyond the stage.
    bool staysOffStage = false;
    // The behaviour adapter, made by name; empty: none.
    std::string adapter;
};

// The rows by class name.
const std::map<std::string, SpecialElementSettings>& specialElementTable();
// The row of a class; a class without a row configures nothing.
const SpecialElementSettings& specialElementSettings(const std::string& className);
