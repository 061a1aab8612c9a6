/*
 * Gathers the device classes into one list for the class registry, so that level data can name
 * them. It covers the single devices, such as the teleport, balloon, air pipe and springs, then
 * the composite roots, then the parts such as boards, wheels and barrel halves. Each entry ties a
 * C++ type to a name under the common prefix. The list is built anew on each call and returned by
 * value.
 */
#include "utils/Imports.h"
#include "view/levelElements/LevelElementClasses.h"
#include "view/levelElements/devices/CompositeDevices.h"
#include "view/levelElements/devices/LevelElementAirPipe.h"
#include "view/levelElements/devices/LevelElementBalloon.h"
#include "view/levelElements/devices/LevelElementBarrowBoard.h"
#include "view/levelElements/devices/LevelElementBeamJoint.h"
#include "view/levelElements/devices/LevelElementBottomSpring.h"
#include "view/levelElements/devices/LevelElementLittleBox.h"
#include "view/levelElements/devices/LevelElementResizable.h"
#include "view/levelElements/devices/LevelElementSwingBoard.h"
#include "view/levelElements/devices/LevelElementTeleport.h"
#include "view/levelElements/devices/LevelElementTonnaBot.h"
#include "view/levelElements/devices/LevelElementTonnaTop.h"
#include "view/levelElements/devices/LevelElementWallSpring.h"
#include "view/levelElements/devices/LevelElementWheelBarrow.h"

// To add a device, include its header and add an entry here. The four composite roots are
// generated by a macro in CompositeDevices.h, so a search for their class definitions leads to the
// macro's uses there.
ClassEntries deviceElementClasses() {
    const std::string p = Imports::LEVEL_ELEMENTS;
    // Keep each string equal to the class name: a composite's template is looked up by that same
    // name, and the compiler does not compare the string with the type. The root and its parts
    // need separate entries, because the parts are level elements with classes of their own.
    return {
        elementClassEntry<LevelElementTeleport>(p, "LevelElementTeleport"),
        elementClassEntry<LevelElementBalloon>(p, "LevelElementBalloon"),
        elementClassEntry<LevelElementAirPipe>(p, "LevelElementAirPipe"),
        elementClassEntry<LevelElementWallSpring>(p, "LevelElementWallSpring"),
        elementClassEntry<LevelElementBottomSpring>(p, "LevelElementBottomSpring"),
        elementClassEntry<LevelElementBeamLeftJoint>(p, "LevelElementBeamLeftJoint"),
        elementClassEntry<LevelElementBeamRightJoint>(p, "LevelElementBeamRightJoint"),
        elementClassEntry<LevelElementBeamCenterJoint>(p, "LevelElementBeamCenterJoint"),
        elementClassEntry<LevelElementResizeBigBox>(p, "LevelElementResizeBigBox"),
        elementClassEntry<LevelElementResizeRect>(p, "LevelElementResizeRect"),
        elementClassEntry<LevelElementResizeBigRect>(p, "LevelElementResizeBigRect"),
        elementClassEntry<LevelElementResizeCircle>(p, "LevelElementResizeCircle"),
        elementClassEntry<LevelElementResizeBigCircle>(p, "LevelElementResizeBigCircle"),
        elementClassEntry<CompositeLevelElementSimpleBarrow>(p, "CompositeLevelElementSimpleBarrow"),
        elementClassEntry<CompositeLevelElementBarrowTr>(p, "CompositeLevelElementBarrowTr"),
        elementClassEntry<CompositeLevelElementSwing>(p, "CompositeLevelElementSwing"),
        elementClassEntry<CompositeLevelElementTonna>(p, "CompositeLevelElementTonna"),
        elementClassEntry<LevelElementBarrowBoard>(p, "LevelElementBarrowBoard"),
        elementClassEntry<LevelElementSwingBoard>(p, "LevelElementSwingBoard"),
        elementClassEntry<LevelElementLittleBox>(p, "LevelElementLittleBox"),
        elementClassEntry<LevelElementWheelBarrow>(p, "LevelElementWheelBarrow"),
        elementClassEntry<LevelElementTonnaBot>(p, "LevelElementTonnaBot"),
        elementClassEntry<LevelElementTonnaTop>(p, "LevelElementTonnaTop"),
    };
}
