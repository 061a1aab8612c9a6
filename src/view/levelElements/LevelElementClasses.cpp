/*
 * Joins the lists of the element families into one list of names and factories. Families keep the
 * order of the calls, and entries keep their order within a family. Repeated names are not
 * filtered here.
 */
#include "view/levelElements/LevelElementClasses.h"

// Each family's list, defined with the family. Adding a family: declare its list here and append it below.
ClassEntries ropeElementClasses();
ClassEntries animationClasses();
ClassEntries explosionClasses();
ClassEntries materialBlockClasses();
ClassEntries structuralElementClasses();
ClassEntries specialElementClasses();
ClassEntries compositeElementClasses();
ClassEntries rocketAndCannonClasses();
ClassEntries deviceElementClasses();

ClassEntries mainRoadElementClasses();

ClassEntries levelElementClasses() {
    ClassEntries all;
    // Takes the family list by value, so its strings and factories can be moved into the result
    // instead of copied.
    auto append = [&all](ClassEntries family) {
        for (auto& entry : family) all.push_back(std::move(entry));
    };
    (void)append;
    append(ropeElementClasses());
    append(animationClasses());
    append(explosionClasses());
    append(materialBlockClasses());
    append(structuralElementClasses());
    append(specialElementClasses());
    append(compositeElementClasses());
    append(rocketAndCannonClasses());
    append(deviceElementClasses());
    append(mainRoadElementClasses());
    return all;
}
