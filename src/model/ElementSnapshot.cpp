/*
 * Reads an element's display geometry into a plain value. The creation size comes only from a view
 * that is also a level element, and correctPos only when that element has a record; otherwise the
 * defaults stay.
 */
#include "model/ElementSnapshot.h"

#include "model/ILevelElementModel.h"
#include "platform/display/DisplayObject.h"
#include "view/ILevelElement.h"
#include "view/IViewObject.h"

ElementSnapshot ElementSnapshot::of(IViewObject& element) {
    ElementSnapshot s;
    auto& d = element.display();
    s.x = d.x();
    s.y = d.y();
    s.rotation = d.rotation();
    s.width = d.width();
    s.height = d.height();
    if (auto* le = dynamic_cast<ILevelElement*>(&element)) {
        s.widthMax = le->widthMax();
        s.heightMax = le->heightMax();
        if (auto model = le->elementModel())
            s.correctPos = model->correctPos();
    }
    return s;
}
