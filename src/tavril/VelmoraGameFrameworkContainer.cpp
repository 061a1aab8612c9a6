/*
 * Builds two named sprites, attaches them as children and only then announces both through the
 * framework's dispatcher, so listeners receive layers that already have a parent.
 */
#include "tavril/VelmoraGameFrameworkContainer.h"

#include <nlohmann/json.hpp>

#include "tavril/VelmoraGameFramework.h"
#include "tavril/extensions/VelmoraTraceModule.h"

void VelmoraGameFrameworkContainer::ini() {
    // form_ doubles as the done mark: a repeated call adds no layers and sends no second event.
    if (form_)
        return;
    auto& framework = VelmoraGameFramework::instance();
    VelmoraTraceModule::instance().log({"debug", framework.debug()});
    form_ = std::make_shared<platform::display::Sprite>();
    form_->setName("form");
    gate_ = std::make_shared<platform::display::Sprite>();
    gate_->setName("gate");
    addChild(form_);
    addChild(gate_);
    framework.dispatchEventWith(VelmoraGameFrameworkEvent::TAVRIL_CONTAINERS_READY, false,
                                VelmoraGameFrameworkEvent::Data{{"form", form_}, {"gate", gate_}});
}
