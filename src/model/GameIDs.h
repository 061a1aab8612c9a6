#pragma once

#include <string>

#include "platform/physics/Body.h"
#include "platform/physics/Material.h"

// The mappings from the values of the data files to what the game uses.
class GameIDs {
  public:
    GameIDs() = delete;

    // "el_<n>" gives the class name of element kind n (GameElementKinds.h; "el_1" is "LevelElementBall"),
    // or an empty text when there is no kind n. A level id "h<house>_lvl_<level>" gives
    // "House_<house>_Level_<level>". Surrounding white space is ignored; any other text is returned as it
    // stands.
    static std::string getCorrectId(const std::string& fileId);
    // 0 static, 1 dynamic, 2 kinematic; any other value static, like a missing one.
    static platform::physics::BodyType getCorrectPhType(int n);
    // The physics adapter's preset of that name ("glass", "ice", "rubber", "sand", "steel", "wood"), or the
    // engine's default material for any other name.
    static platform::physics::Material getMaterialByName(const std::string& name);
    static bool isMaterialName(const std::string& name);
};
