#pragma once

#include "view/levelElements/LevelElement.h"

// A rope: a chain of small invisible bodies that hangs level elements from hooks, balloons and other
// elements, cut by a swipe across it. Its behaviour and drawing are its adapter's,
// AdapterLevelElementRope: once built, the rope shows no picture of its own and its bodies are the
// rope's segments.
//
// A swipe reaches it as the touch action "touch_action_release_body_joing" on a segment body. The
// registry's joint clean-up leaves the segments to the adapter (removePhBodyAfterRemovedJoints off).
class LevelElementRope : public LevelElement {
  public:
    explicit LevelElementRope(std::shared_ptr<IModel> aModel = nullptr,
                              std::shared_ptr<IController> aController = nullptr);

    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;
};
