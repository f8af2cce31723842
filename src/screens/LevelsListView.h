#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/LevelConst.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenHandle.h"
#include "screens/BaseView.h"
#include "screens/LevelItem.h"

namespace engine {
struct Sprite;
class Label;
class RectTransform;
class ScrollView;
}  // namespace engine

namespace salvo {

class CanvasManager;
class CoroutineManager;
class StorageController;

// The levels list: one tile per level, made once (one every 0.015 s, on the scene's coroutine
// manager, so the fill goes on while the list is closed) and refreshed up to the current level
// on every opening. Closed tiles do not react; the current and passed ones ask to play their
// level. Slides in from the right and out to the right.
class LevelsListView : public BaseView {
 public:
  static constexpr float TIME_BEFORE_SPAWN_LEVEL_ITEM = 0.015f;
  static constexpr float MOVE_SPEED = 0.3f;

  engine::Event<int> OnLevel;

  struct Parts {
    StorageController* storageController = nullptr;
    CoroutineManager* coroutineManager = nullptr;
    CanvasManager* canvasManager = nullptr;
    engine::Label* starsCount = nullptr;
    engine::Template levelItem;  // root carries a LevelItem
    engine::RectTransform* scrollContent = nullptr;
    engine::ScrollView* scrollView = nullptr;
    engine::Button* closeButton = nullptr;
    const engine::Sprite* closeBg = nullptr;
    const engine::Sprite* currentBg = nullptr;
    // A level's tile picture from its catalogue name; null for none.
    std::function<const engine::Sprite*(const std::string&)> levelPicture;
  };
  void Setup(Parts parts);

  void UpdateData(int currentLevel, const std::vector<LevelConst>& levels);
  void SetStarsCount(int value);
  bool IsSpawnedLevels() const { return _isSpawnedLevels; }
  float TimeBeforeSpawnLevelItem() const { return TIME_BEFORE_SPAWN_LEVEL_ITEM; }
  const std::vector<engine::Ref<LevelItem>>& LevelItems() const { return _levelItems; }
  // The share of the tiles the first fill has made (0..1) while it runs, else nothing.
  std::optional<float> FillProgress() const;
  const engine::Sprite* CloseBg() const { return _parts.closeBg; }
  const engine::Sprite* CurrentBg() const { return _parts.currentBg; }

  void Open() override;
  void Close() override;

 protected:
  void AddListeners() override;

 private:
  void SetupLevels(int currentLevel, std::vector<LevelConst> levels);
  void UpdateLevels(int currentLevel);
  void SetClosedLevel(LevelItem& tile, int levelId, const engine::Sprite* sprite);
  void SetCurrentLevel(LevelItem& tile, int levelId);
  void SetPassedLevel(LevelItem& tile, int levelId);
  void SetStars(LevelItem& tile, int stars);
  engine::Routine ScrollToBottom();
  // Where the list waits while closed: the canvas' width and 200 more, right of the screen.
  float OffScreenX() const;
  // The current tile's play button pulses; one at a time, and none with `breathe` false.
  void BreathePlayButton(LevelItem& tile, bool breathe = true);
  // The tile button and the play button ask for `levelId` (the play button when `play`).
  void ListenTile(LevelItem& tile, int levelId, bool play);

  Parts _parts;
  std::vector<engine::Ref<LevelItem>> _levelItems;
  size_t _fillTotal = 0;  // tiles the first fill makes
  bool _isSpawnedLevels = false;
  engine::TweenHandle _move;
  engine::TweenHandle _pulse;
  engine::Ref<engine::Button> _breathing;
};

}  // namespace salvo
