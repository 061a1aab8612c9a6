#include "view/levelElements/settings/AdapterRegistry.h"

// Each adapter family's entries, defined with the family. Adding a family: declare its list here and
// append it below.
AdapterRegistry::Entries ropeAdapters();
AdapterRegistry::Entries rocketAndCannonAdapters();
AdapterRegistry::Entries deviceAdapters();

AdapterRegistry::Entries mainRoadAdapters();

AdapterRegistry::Entries adapterClasses() {
    AdapterRegistry::Entries all;
    auto append = [&all](AdapterRegistry::Entries family) {
        for (auto& entry : family) all.push_back(std::move(entry));
    };
    (void)append;
    append(ropeAdapters());
    append(rocketAndCannonAdapters());
    append(deviceAdapters());
    append(mainRoadAdapters());
    return all;
}
