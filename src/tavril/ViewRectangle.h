#pragma once

// A rectangle in design units or screen pixels: the design resolution, viewports.
struct ViewRectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const ViewRectangle&) const = default;
};
