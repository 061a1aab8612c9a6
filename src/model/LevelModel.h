/*
 * Holds a level's values behind plain getters and setters, except that setting the level number
 * also updates the process-wide LevelsManager.
 */
#pragma once

#include "model/ILevelModel.h"
#include "model/Model.h"

// A level's model: its house, number, full name and help page (0: none).
class LevelModel : public Model, public ILevelModel {
  public:
    int currentHouse() const override { return currentHouse_; }
    void setCurrentHouse(int v) override { currentHouse_ = v; }
    int currentLevelNum() const override { return currentLevelNum_; }
    void setCurrentLevelNum(int v) override;
    const std::string& id() const override { return id_; }
    void setId(std::string id) override { id_ = std::move(id); }
    int helpPage() const override { return helpPage_; }
    void setHelpPage(int page) override { helpPage_ = page; }
    void copy(const ILevelModel* tmpl) override;

  private:
    // Not taken over by copy(), so a new model filled from another one still has 0 here.
    int currentHouse_ = 0;
    int currentLevelNum_ = 0;
    std::string id_;
    int helpPage_ = 0;
};
