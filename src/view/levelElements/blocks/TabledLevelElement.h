#pragma once

#include "view/levelElements/LevelElement.h"
#include "view/levelElements/LevelElementClasses.h"
#include "view/levelElements/blocks/BlockClass.h"

// A level element class that is one row of a table (the material blocks, the plain structural pieces):
// no fields or operations of its own, only the row's settings. The constructor sets the touch action,
// the composite-part flag and the own-picture flag; create runs the base creation and then sets the
// removal clip, the removal sound and the behaviour, in that order. The class name is the row's name,
// also for an element made at run time, which fetches its picture by it.
class TabledLevelElement : public LevelElement {
  public:
    TabledLevelElement(BlockClass row, std::shared_ptr<IModel> aModel,
                       std::shared_ptr<IController> aController = nullptr);

    void create(bool addToStage = false, platform::display::Sprite* ownContainer = nullptr) override;

    const BlockClass& row() const { return row_; }

  protected:
    std::string defaultClassName() const override { return row_.name; }

  private:
    BlockClass row_;
};

// Registry entries under "view.levelElements." for every row, each building a TabledLevelElement.
ClassEntries tabledClassEntries(const std::vector<BlockClass>& rows);
