/*
 * Keeps the settings of the special element classes in one map and finds them by class name. The
 * map is built on the first lookup and is constant from then on, so the references handed out stay
 * good while the program runs. SpecialLevelElement relies on this: it keeps a reference to its
 * row, not a copy, and reads it both in its constructor and later in create.
 */
#include "view/levelElements/special/SpecialElementSettings.h"

#include "view/levelElements/LevelElement.h"

namespace {

constexpr const char* ACTIVATE = LevelElement::TOUCH_ACTION_ACTIVATE_ELEMENT;
constexpr const char* BOMB = "AdapterLevelElementBomb";

// Starts from the defaults of SpecialElementSettings and lets the lambda change only what its
// class needs, so a field that a row does not name keeps its default. It returns a value, which
// lets rows be written inside the map's initializer list.
SpecialElementSettings row(auto configure) {
    SpecialElementSettings s;
    configure(s);
    return s;
}

}  // namespace

const std::map<std::string, SpecialElementSettings>& specialElementTable() {
    static const std::map<std::string, SpecialElementSettings> table = {
        {"LevelElementBomb", row([](auto& s) {
             s.touchAction = ACTIVATE;
             // The width correction comes before the pivot. A layout size of 100 by 80 becomes 70
             // by 80, and the pivot is then (70 / 2 + 14, 80 / 2 + 10), that is (49, 50).
             s.widthLess = 30;
             s.pivotFromCentre = platform::display::Point{14, 10};
             s.playsAt31 = true;
             s.adapter = BOMB;
         })},
        {"LevelElementRedBomb", row([](auto& s) {
             s.touchAction = ACTIVATE;
             s.widthLess = 3;
             s.pivotFromCentre = platform::display::Point{9, 9};
             s.adapter = BOMB;
         })},
        {"LevelElementBarrel", row([](auto& s) {
             s.heightLess = 5;
             s.widthLess = 8;
             s.pivotFromCentre = platform::display::Point{5, 5};
             s.playsAt31 = true;
             s.adapter = BOMB;
         })},
        {"LevelElementSimpleSmallExplosive", row([](auto& s) { s.adapter = BOMB; })},
        {"LevelElementRectSimpleSmallExplosive", row([](auto& s) { s.adapter = BOMB; })},
        {"LevelElementRocketVertical", row([](auto& s) {
             s.touchAction = ACTIVATE;
             s.widthLess = 18;
             s.heightLess = 35;
             // Added to the pivot the picture already has, and applied only to the picture; the
             // element's own pivot is left alone because pivotFromCentre stays unset.
             s.picturePivotShift = {6, 5};
             s.staysOffStage = true;
             s.adapter = "AdapterLevelElementRocketVertical";
         })},
        {"LevelElementSpring", row([](auto& s) {
             s.animationClassName = "AnimationSpring";
             // An absolute height, applied after heightLess, so a row that set both would lose the
             // heightLess correction.
             s.heightStart = 60;
             s.adapter = "AdapterLevelElementSpring";
         })},
        {"LevelElementResizeBox", row([](auto& s) {
             s.touchAction = ACTIVATE;
             s.isResizable = true;
             s.adapter = "AdapterLevelElementResizableBox";
         })},
        {"LevelElementTonna", row([](auto& s) {
             // The 0 still matters: since the optional is set, the pivot goes to the middle of the
             // width and 8 below the middle of the height. An unset optional leaves the pivot of
             // the base untouched.
             s.pivotFromCentre = platform::display::Point{0, 8};
             s.adapter = "AdapterCompositeTonna";
         })},
        {"LevelElementSmallFixedBoardRight",
         row([](auto& s) { s.adapter = "AdapterLevelElementWorldJoint"; })},
        {"LevelElementRandomCreation", row([](auto& s) {
             s.staysOffStage = true;
             s.adapter = "AdapterLevelElementRandomCreation";
         })},
        {"LevelElementBoardWood", row([](auto& s) {
             s.animationClassName = "AnimationDestroyBox";
             s.adapter = "AdapterLevelElementRemovable";
         })},
        {"LevelElementChainPart1", row([](auto& s) {
             s.touchAction = LevelElement::TOUCH_ACTION_RELEASE_LEVEL_ELEMENT_JOINT;
             // Zero stands for "not set" in this field, so a row cannot ask for frame 0.
             s.releaseFrame = 2;
             s.isCompositePart = true;
         })},
        {"LevelElementRocketBody", row([](auto& s) { s.isCompositePart = true; })},
        {"LevelElementBridgePart", row([](auto& s) { s.isCompositePart = true; })},
        {"LevelElementBar", row([](auto& s) { s.isCompositePart = true; })},
        {"LevelElementBall", {}},
        {"LevelElementPlummet", {}},
        {"LevelElementTriangle", {}},
        {"LevelElementFreeBeam", {}},
        {"LevelElementWheelCannonSmall", {}},
        // The left cannon's parts: the barrel is trimmed to its carriage; the wheels are plain.
        {"LevelElementTrunkCannonLeft", row([](auto& s) {
             s.isCompositePart = true;
             s.widthLess = 18;
             s.heightLess = 30;
             s.picturePivotShift = {0, 12};
         })},
        {"LevelElementWheelCannonBig", {}},
    };
    return table;
}

const SpecialElementSettings& specialElementSettings(const std::string& className) {
    // Static because the function returns a reference; a local object would be gone before the
    // caller could read it.
    static const SpecialElementSettings none;
    const auto& table = specialElementTable();
    auto it = table.find(className);
    // An unknown name is no error. A misspelled class name quietly gives an element with the same
    // defaults as an empty row.
    return it == table.end() ? none : it->second;
}
