#pragma once

#include "view/levelElements/LevelElement.h"

// The hook a rope hangs from: an ordinary static element without behaviour. Its definition lets a rope
// end hold it (connectToChain), so a rope starting within reach is pinned to its centre and the rope's
// start clip sits there.
class LevelElementConnectorChain : public LevelElement {
  public:
    explicit LevelElementConnectorChain(std::shared_ptr<IModel> aModel = nullptr,
                                        std::shared_ptr<IController> aController = nullptr)
        : LevelElement(std::move(aModel), std::move(aController)) {}
};
