#pragma once

#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// The share-sheet module.
// ini() looks its native service up.
class VelmoraSocialModule : public VelmoraSingleton<VelmoraSocialModule>, public VelmoraServiceModule {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.Social";

    explicit VelmoraSocialModule(Token);

    void ini();
};
