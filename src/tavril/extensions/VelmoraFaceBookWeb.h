#pragma once

#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/IVelmoraFaceBookInterface.h"

// The social-network connector in a web page. Creating it does nothing else.
class VelmoraFaceBookWeb : public VelmoraSingleton<VelmoraFaceBookWeb>, public IVelmoraFaceBookInterface {
  public:
    explicit VelmoraFaceBookWeb(Token);
};
