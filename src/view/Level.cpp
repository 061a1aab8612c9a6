/*
 * Names a level holder after its model: house 2, level 5 gives "House_2_Level_5". A null model
 * sets no id here.
 */
#include "view/Level.h"

#include "controller/ILevelController.h"
#include "model/ILevelModel.h"

Level::Level(const std::shared_ptr<ILevelModel>& model, const std::shared_ptr<ILevelController>& controller)
    : CompositeView(model, controller) {
    if (model)
        setId("House_" + std::to_string(model->currentHouse()) + "_Level_" +
              std::to_string(model->currentLevelNum()));
}
