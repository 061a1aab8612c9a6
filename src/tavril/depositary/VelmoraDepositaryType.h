#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "tavril/depositary/VelmoraGameFrameworkAbstractAtlasDepositary.h"
#include "tavril/depositary/VelmoraGameFrameworkAbstractMediaDepositary.h"
#include "tavril/depositary/VelmoraGameFrameworkAbstractParticleDepositary.h"

// A depositary class as the depositary manager is given it: its class name (for the log) and how to make
// one. The made object is sorted by its kind; a class of no kind (a font depositary) is made and dropped.
//
//   manager.add(VelmoraDepositaryType::of<GameDepositary>("GameDepositary"));
struct VelmoraDepositaryType {
    struct Created {
        std::shared_ptr<VelmoraGameFrameworkAbstractAtlasDepositary> atlas;
        std::shared_ptr<VelmoraGameFrameworkAbstractMediaDepositary> media;
        std::shared_ptr<VelmoraGameFrameworkAbstractParticleDepositary> particle;
        std::shared_ptr<void> other;
    };

    std::string className;
    std::function<Created()> create;

    template <class T>
    static VelmoraDepositaryType of(std::string className) {
        return {std::move(className), [] {
                    Created made;
                    auto object = std::make_shared<T>();
                    if constexpr (std::is_base_of_v<VelmoraGameFrameworkAbstractAtlasDepositary, T>)
                        made.atlas = std::move(object);
                    else if constexpr (std::is_base_of_v<VelmoraGameFrameworkAbstractMediaDepositary, T>)
                        made.media = std::move(object);
                    else if constexpr (std::is_base_of_v<VelmoraGameFrameworkAbstractParticleDepositary, T>)
                        made.particle = std::move(object);
                    else
                        made.other = std::move(object);
                    return made;
                }};
    }
};
