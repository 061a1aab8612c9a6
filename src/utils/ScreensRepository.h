#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tavril/VelmoraSingleton.h"

class IViewObject;
class VirtualDisplayObject;

namespace platform::display {
class Texture;
}

// Builds the view objects of a stored layout (a level, a composite template, a pop-up or menu), one per
// child record in stored order:
// - a child whose name contains "instance", or whose class is a plain clip ("MovieClip"), is skipped;
// - a text-field record (kind 2, or a class naming "TextField") becomes a TextFieldGame;
// - a name containing "button" makes a ButtonGame from the class's first picture (pressed scale 0.95);
// - anything else is made by its class through Imports: the class name without its "Asset" prefix, in the
//   package its name calls for ("BackGround" -> "view.backGrounds." with a trailing number dropped,
//   "LevelElement" -> "view.levelElements.", "Interface" -> "view.gameInterface.", a later match winning);
//   with an element record the layout transform goes into the record and the object stays at (0, 0),
//   without one the object takes the record's position; a composite gets its parts from the template of
//   its own class name, anything else its pictures as a clip.
// A class the registry does not hold is logged ("Error ...") and skipped; so is a button without pictures.
// A class without pictures is built without a picture, with a warning.
class ScreensRepository : public VelmoraSingleton<ScreensRepository> {
  public:
    using LayoutSource = std::function<std::shared_ptr<VirtualDisplayObject>(const std::string& name)>;
    using TextureSource =
        std::function<std::vector<std::shared_ptr<platform::display::Texture>>(const std::string& className)>;

    // Composite templates nest at most this deep.
    static constexpr int MAX_DEPTH = 8;

    explicit ScreensRepository(Token) {}
    static ScreensRepository& getInstance() { return instance(); }

    // Where layouts and pictures come from: by default the depositary manager's layout records and the
    // textures of "depositary_game". Null restores the default.
    void setSources(LayoutSource layouts, TextureSource textures);

    // The objects of the layout of exactly that name; an empty list when there is none.
    std::vector<std::shared_ptr<IViewObject>> getRasteredObject(const std::string& className);
    // Whether that layout exists and has a child that would be built.
    bool hasContent(const std::string& className) const;

    std::shared_ptr<VirtualDisplayObject> layout(const std::string& name) const;
    std::vector<std::shared_ptr<platform::display::Texture>> textures(const std::string& className) const;

  private:
    std::vector<std::shared_ptr<IViewObject>> build(const std::string& className, int depth);
    std::shared_ptr<IViewObject> buildChild(const VirtualDisplayObject& record, int depth);

    LayoutSource layouts_;
    TextureSource textures_;
};
