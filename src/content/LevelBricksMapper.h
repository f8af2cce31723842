#pragma once

#include "content/LevelBricks.h"
#include "content/LevelBricksInStorage.h"
#include "content/LevelBricksView.h"
#include "content/LevelVariantBricksInStorage.h"
#include "engine/scene/Component.h"

namespace salvo {

class GameDatabaseController;

// Converts whole levels. The only mapper that looks templates up: it reaches the template
// tables through the catalogue controller.
//
// A stored brick or obstacle whose kind has no template row cannot be placed; MapToView leaves
// it out of the view (and logs it) rather than handing the spawner an empty template. The
// assets are expected never to contain one; the catalogue tool checks every kind it writes.
class LevelBricksMapper : public engine::Component {
 public:
  void SetGameDatabaseController(GameDatabaseController* controller) {
    _gameDatabaseController = controller;
  }

  LevelBricksInStorage MapToStorage(const LevelBricks& levelBricks) const;
  LevelVariantBricksInStorage MapToStorage(const LevelBricks& levelBricks, int variant) const;
  // A fresh view every call; the stored record is not changed.
  LevelBricksView MapToView(const LevelBricksInStorage& levelBricksInStorage) const;

 private:
  GameDatabaseController* _gameDatabaseController = nullptr;
};

}  // namespace salvo
