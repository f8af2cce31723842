#include "screens/LevelsListView.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "progress/StorageController.h"
#include "screens/CanvasManager.h"
#include "util/CoroutineManager.h"

namespace salvo {

namespace {

constexpr engine::Color kClosed = engine::Color::Hex(0x2a3460);
constexpr engine::Color kCurrent = engine::Color::Hex(0x3fcf98);
constexpr engine::Color kPassed = engine::Color::Hex(0x4aa8ff);

}  // namespace

void LevelsListView::Setup(Parts parts) {
  _parts = std::move(parts);
}

void LevelsListView::AddListeners() {
  if (_parts.closeButton) Listen(*_parts.closeButton, [this] { Close(); });
}

void LevelsListView::Open() {
  BaseView::Open();
  SetClosing(false);
  _move.Kill();
  _move = engine().tweens.MoveLocalX(transform(), 0.0f, MOVE_SPEED);
}

void LevelsListView::Close() {
  SetClosing(true);
  float width = _parts.canvasManager ? _parts.canvasManager->MainCanvasWidth() : 720.0f;
  _move.Kill();
  engine::Ref<LevelsListView> self(this);
  _move = engine().tweens.MoveLocalX(transform(), width + 200.0f, MOVE_SPEED).OnComplete([self] {
    if (self) self->BaseView::Close();
  });
}

void LevelsListView::UpdateData(int currentLevel, const std::vector<LevelConst>& levels) {
  if (!_levelItems.empty()) {
    UpdateLevels(currentLevel);
  } else {
    SetupLevels(currentLevel, levels);
    _isSpawnedLevels = true;
  }
  engine().routines.Start(*this, ScrollToBottom());
}

void LevelsListView::SetStarsCount(int value) {
  if (_parts.starsCount) _parts.starsCount->SetText(std::to_string(value));
}

engine::Routine LevelsListView::ScrollToBottom() {
  co_await engine::WaitForEndOfFrame{};
  if (_parts.scrollView) _parts.scrollView->SetNormalizedPosition({0.0f, 1.0f});
}

void LevelsListView::SetupLevels(int currentLevel, std::vector<LevelConst> levels) {
  if (!_parts.coroutineManager || !_parts.scrollContent || !_parts.levelItem) return;
  auto index = std::make_shared<int>(0);
  auto count = static_cast<int>(levels.size());
  engine::Ref<LevelsListView> self(this);
  _parts.coroutineManager->SetCounterTimer(
      TIME_BEFORE_SPAWN_LEVEL_ITEM, count, [self, index, currentLevel] {
        if (!self) return;
        LevelsListView& list = *self;
        engine::GameObject& object = list._parts.levelItem.Instantiate(
            list.scene(), &list._parts.scrollContent->transform());
        LevelItem* tile = object.GetComponent<LevelItem>();
        int levelId = ++*index;
        int stars = list._parts.storageController
                        ? list._parts.storageController->GetLevelById(levelId).Stars
                        : 0;
        if (tile) {
          list.SetClosedLevel(*tile, levelId);
          if (levelId == currentLevel) {
            list.SetCurrentLevel(*tile, levelId);
          } else if (levelId < currentLevel) {
            list.SetPassedLevel(*tile, levelId);
            list.SetStars(*tile, stars);
          }
        }
        list._levelItems.emplace_back(tile);
      });
}

void LevelsListView::UpdateLevels(int currentLevel) {
  for (int id = 1; id <= currentLevel && id <= static_cast<int>(_levelItems.size()); ++id) {
    LevelItem* tile = _levelItems[static_cast<size_t>(id - 1)].Get();
    if (!tile) continue;
    if (id == currentLevel) {
      SetCurrentLevel(*tile, currentLevel);
    } else {
      SetPassedLevel(*tile, id);
      SetStars(*tile,
               _parts.storageController ? _parts.storageController->GetLevelById(id).Stars : 0);
    }
  }
}

void LevelsListView::SetClosedLevel(LevelItem& tile, int levelId) {
  if (engine::Label* number = tile.LevelNumber()) number->SetText(std::to_string(levelId));
  if (engine::Image* bg = tile.BackgroundImage()) bg->SetColor(kClosed);
}

void LevelsListView::SetCurrentLevel(LevelItem& tile, int levelId) {
  if (engine::Image* bg = tile.BackgroundImage()) bg->SetColor(kCurrent);
  if (engine::Button* button = tile.LevelItemButton()) {
    button->onClick.RemoveAllListeners();
    engine::Ref<LevelsListView> self(this);
    button->onClick.AddListener(*this, [self, levelId] {
      if (self) self->OnLevel(levelId);
    });
  }
}

void LevelsListView::SetPassedLevel(LevelItem& tile, int levelId) {
  if (engine::Image* bg = tile.BackgroundImage(); bg && bg->GetColor() == kClosed)
    bg->SetColor(kPassed);
  if (engine::Button* button = tile.LevelItemButton()) {
    button->onClick.RemoveAllListeners();
    engine::Ref<LevelsListView> self(this);
    button->onClick.AddListener(*this, [self, levelId] {
      if (self) self->OnLevel(levelId);
    });
  }
}

void LevelsListView::SetStars(LevelItem& tile, int stars) {
  engine::Label* label = tile.Stars();
  if (!label) return;
  std::string text;
  if (stars >= 1 && stars <= 3)
    for (int i = 0; i < stars; ++i)
      text += "\u2605";
  label->SetText(text);
}

}  // namespace salvo
