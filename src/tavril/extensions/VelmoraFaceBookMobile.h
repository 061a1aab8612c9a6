#pragma once

#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/IVelmoraFaceBookInterface.h"

// The social-network connector on devices. It looks its native service up when it is created and can do
// nothing without it.
class VelmoraFaceBookMobile : public VelmoraSingleton<VelmoraFaceBookMobile>,
                              public IVelmoraFaceBookInterface {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.FaceBook";

    explicit VelmoraFaceBookMobile(Token);
};
