// VelmoraGameFrameworkAddons: The design space fitted onto the screen, and its visible edges. The facade is
// declared in VelmoraGameFrameworkAddons.h.

#include "VelmoraGameFrameworkAddons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <pugixml.hpp>
#include <sstream>

#include "VelmoraGameFrameworkAddonsEvents.h"
#include "VelmoraGameFrameworkAddonsLocalisation.h"
#include "VelmoraGameFrameworkAddonsSupport.h"
#include "platform/base/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/tween/Tweener.h"
#include "platform/runtime/LocalStore.h"
#include "platform/runtime/NativeStage.h"
#include "platform/runtime/UrlOpener.h"
#include "tavril/IDisplayLayer.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/depositary/AddonsDepositary.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/extensions/VelmoraAdobeIAdsModule.h"
#include "tavril/extensions/VelmoraApiConnector.h"
#include "tavril/extensions/VelmoraDevicesModule.h"
#include "tavril/extensions/VelmoraFaceBookMobile.h"
#include "tavril/extensions/VelmoraFaceBookWeb.h"
#include "tavril/extensions/VelmoraGCMModule.h"
#include "tavril/extensions/VelmoraGameCenterModule.h"
#include "tavril/extensions/VelmoraGoogleGameServiceModule.h"
#include "tavril/extensions/VelmoraIAdsModule.h"
#include "tavril/extensions/VelmoraInterstitialModule.h"
#include "tavril/extensions/VelmoraMyAdMobModule.h"
#include "tavril/extensions/VelmoraNotificationModule.h"
#include "tavril/extensions/VelmoraRateBoxModule2.h"
#include "tavril/extensions/VelmoraSocialModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/extensions/VelmoraUnity3dAdsModule.h"
#include "tavril/extensions/VelmoraVibrationModule.h"
#include "tavril/forms/FormEnvironment.h"

using namespace addons_support;

// --- viewport -----------------------------------------------------------------------------------------

ViewRectangle VelmoraGameFrameworkAddons::transformViewPort(double width, double height) const {
    if (!(width > 0) || !(height > 0) || !(resolution_.width > 0) || !(resolution_.height > 0))
        return {};
    const double sx = resolution_.width / width;
    const double sy = resolution_.height / height;
    const double s = scaleMode_ == SCALE_NO_BORDER ? std::min(sx, sy) : std::max(sx, sy);
    const double vw = resolution_.width / s;
    const double vh = resolution_.height / s;
    const double x = (width - vw) / 2;
    const double y = (height - vh) / 2;
    return {roundHalfUp(x), roundHalfUp(y), roundHalfUp(vw), roundHalfUp(vh)};
}

ViewRectangle VelmoraGameFrameworkAddons::fitted(int width, int height, bool asPortrait,
                                                 ViewRectangle& last) {
    if (width <= 0 || height <= 0)
        return last;  // minimised: keep what was fitted before
    if (windowedScreen_) {
        last = transformViewPort(width, height);
        return last;
    }
    int w = std::min(width, height);
    int h = std::max(width, height);
    if (!asPortrait)
        std::swap(w, h);
    last = transformViewPort(w, h);
    return last;
}

std::string VelmoraGameFrameworkAddons::windowedScaleMode(int width, int height) {
    if (width <= 0 || height <= 0)
        return SCALE_SHOW_ALL;
    const double tallness = static_cast<double>(height) / width;
    const bool designShaped = tallness <= 1363.0 / 768.0 && tallness >= 4.0 / 3.0;
    return designShaped ? SCALE_NO_BORDER : SCALE_SHOW_ALL;
}

ViewRectangle VelmoraGameFrameworkAddons::viewPortFillScreen() {
    return fitted(fullScreenWidth_, fullScreenHeight_, !landscape(), lastFillScreen_);
}

ViewRectangle VelmoraGameFrameworkAddons::viewPortStage() {
    return fitted(stage_ ? stage_->width() : 0, stage_ ? stage_->height() : 0, portrait(), lastStage_);
}

ViewRectangle VelmoraGameFrameworkAddons::viewPort() {
    if (!deviceViewPort_) {
        double w = iPad() ? 384 : 320;
        double h = iPad() ? 512 : 480;
        if (landscape())
            std::swap(w, h);
        deviceViewPort_ = ViewRectangle{0, 0, w, h};
    }
    return *deviceViewPort_;
}

void VelmoraGameFrameworkAddons::updateViewPort() {
    if (!tavril_)
        return;
    tavril_->setStageSize(resolution_.width, resolution_.height);
    if (stage_)
        stage_->setScaleMode("noScale");
    const ViewRectangle v = isAir() ? viewPortFillScreen() : viewPortStage();
    if (v.width > 0 && v.height > 0)
        tavril_->setViewport(v);
}

VelmoraGameFrameworkAddons::Edges VelmoraGameFrameworkAddons::edges() {
    const ViewRectangle& r = resolution_;
    if (tavril_) {
        const ViewRectangle v = tavril_->viewport();
        if (v.width > 0 && v.height > 0) {
            Edges e{};
            e.top = v.y < 0 ? std::fabs(v.y) * r.height / v.height : 0;
            e.bottom =
                v.y < 0 ? (v.height - std::fabs(v.y)) * r.height / v.height : v.height * r.height / v.height;
            e.left = v.x < 0 ? std::fabs(v.x) * r.width / v.width : 0;
            e.right = v.x < 0 ? (v.width - std::fabs(v.x)) * r.width / v.width : v.width * r.width / v.width;
            lastEdges_ = e;
            return e;
        }
    }
    if (lastEdges_)
        return *lastEdges_;
    return Edges{0, r.height, 0, r.width};
}

double VelmoraGameFrameworkAddons::top() {
    return edges().top;
}
double VelmoraGameFrameworkAddons::bottom() {
    return edges().bottom;
}
double VelmoraGameFrameworkAddons::left() {
    return edges().left;
}
double VelmoraGameFrameworkAddons::right() {
    return edges().right;
}

double VelmoraGameFrameworkAddons::getScale(bool) const {
    return 1;
}

std::string VelmoraGameFrameworkAddons::getPathByScale(std::string path, bool) const {
    std::string out;
    out.reserve(path.size() + 4);
    for (char c : path) {
        if (c == '@') {
            out += "x2";
        } else {
            out += c;
        }
    }
    return out;
}
