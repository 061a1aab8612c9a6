#include "tavril/extensions/VelmoraFaceBookMobile.h"

VelmoraFaceBookMobile::VelmoraFaceBookMobile(Token) {
    lookUp(EXTENSION);
}
