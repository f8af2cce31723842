/*
 * Builds and refreshes the tiles of the levels list and slides the whole list in and out. The
 * first UpdateData starts a timed fill that adds one tile per tick; later ones restyle the tiles
 * already made. A tile is dressed as closed first, then as current or passed on top of that. Level
 * ids start at 1 and the tile of level id sits at _levelItems[id - 1], which both the fill and the
 * refresh rely on. Taps leave through OnLevel unless the list is closing.
 */
#include "screens/LevelsListView.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "progress/StorageController.h"
#include "screens/CanvasManager.h"
#include "util/CoroutineManager.h"

namespace salvo {

namespace {

// Press feedback of a tile that can be played; a closed tile keeps the template's (none).
constexpr float kTilePressedScale = 0.95f;
constexpr engine::Vec2 kPassedMaskSizeOffset{36.0f, 36.0f};

void SetSizeOffset(engine::Component* part, engine::Vec2 offset) {
  if (!part) return;
  if (auto* rect = part->gameObject().GetComponent<engine::RectTransform>())
    rect->SetSizeDelta(offset);
}

void SetShown(engine::Component* part, bool shown) {
  if (part) part->gameObject().SetActive(shown);
}

}  // namespace

// The parts are stored first because OffScreenX reads the canvas manager from them.
void LevelsListView::Setup(Parts parts) {
  _parts = std::move(parts);
  // Built closed, so waiting off screen to the right: the first opening slides in as well.
  transform().SetLocalPosition({OffScreenX(), transform().LocalPosition().y});
}

// A canvas 720 wide gives 920, and the same 720 stands in when there is no canvas manager.
float LevelsListView::OffScreenX() const {
  return (_parts.canvasManager ? _parts.canvasManager->MainCanvasWidth() : 720.0f) + 200.0f;
}

void LevelsListView::AddListeners() {
  if (_parts.closeButton) Listen(*_parts.closeButton, [this] { Close(); });
}

void LevelsListView::Open() {
  BaseView::Open();
  // Lets the tiles take taps again after an earlier Close set the flag.
  SetClosing(false);
  // Stops a slide-out still under way, so that two moves don't pull x in opposite directions.
  _move.Kill();
  _move = engine().tweens.MoveLocalX(transform(), 0.0f, MOVE_SPEED);
}

// The closing flag goes up at once, which stops taps during the slide; the base class closes the
// screen only when the slide is complete, or the list would vanish before moving out. The
// completion holds a Ref and tests it, since the list may be gone by then.
void LevelsListView::Close() {
  SetClosing(true);
  _move.Kill();
  engine::Ref<LevelsListView> self(this);
  _move = engine().tweens.MoveLocalX(transform(), OffScreenX(), MOVE_SPEED).OnComplete([self] {
    if (self) self->BaseView::Close();
  });
}

void LevelsListView::UpdateData(int currentLevel, const std::vector<LevelConst>& levels) {
  if (!_levelItems.empty()) {
    UpdateLevels(currentLevel);
  } else {
    SetupLevels(currentLevel, levels);
    // Set once the fill has been asked for, while the tiles are still to come; FillProgress tells
    // how far it is.
    _isSpawnedLevels = true;
  }
  engine().routines.Start(*this, ScrollToBottom());
}

// Nothing is returned before a fill has set its total, which also keeps the division from zero,
// and nothing once the last tile is in. With 3 tiles of 12 the result is 0.25.
std::optional<float> LevelsListView::FillProgress() const {
  if (_fillTotal == 0 || _levelItems.size() >= _fillTotal) return std::nullopt;
  return static_cast<float>(_levelItems.size()) / static_cast<float>(_fillTotal);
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
  // The ticks run after this call has returned, so the counter and the catalogue live on the heap,
  // shared by every copy of the callback.
  auto index = std::make_shared<size_t>(0);
  auto catalogue = std::make_shared<std::vector<LevelConst>>(std::move(levels));
  _fillTotal = catalogue->size();
  engine::Ref<LevelsListView> self(this);
  _parts.coroutineManager->SetCounterTimer(
      TIME_BEFORE_SPAWN_LEVEL_ITEM, static_cast<int>(catalogue->size()),
      [self, index, catalogue, currentLevel] {
        if (!self || *index >= catalogue->size()) return;
        LevelsListView& list = *self;
        engine::GameObject& object = list._parts.levelItem.Instantiate(
            list.scene(), &list._parts.scrollContent->transform());
        LevelItem* tile = object.GetComponent<LevelItem>();
        int levelId = static_cast<int>(*index) + 1;
        int stars = list._parts.storageController
                        ? list._parts.storageController->GetLevelById(levelId).Stars
                        : 0;
        if (tile) {
          const std::string& image = (*catalogue)[*index].Image;
          const engine::Sprite* sprite = list._parts.levelPicture && !image.empty()
                                             ? list._parts.levelPicture(image)
                                             : nullptr;
          // Every tile starts as closed and the branches below override that. With currentLevel 3,
          // tiles 1 and 2 become passed, 3 current, and 4 onwards stay closed.
          list.SetClosedLevel(*tile, levelId, sprite);
          if (levelId == currentLevel) {
            list.SetCurrentLevel(*tile, levelId);
          } else if (levelId < currentLevel) {
            list.SetPassedLevel(*tile, levelId);
            list.SetStars(*tile, stars);
          }
        }
        // Added even when the object carries no LevelItem: the empty entry keeps later tiles at
        // index id - 1, and UpdateLevels skips it.
        list._levelItems.emplace_back(tile);
        ++*index;
      });
}

// Goes up in id order, so the tile that was current stops breathing as it turns passed, before the
// new current one starts. Tiles above currentLevel are not touched.
void LevelsListView::UpdateLevels(int currentLevel) {
  // Tiles the running fill has not made yet are left to it.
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

void LevelsListView::SetClosedLevel(LevelItem& tile, int levelId, const engine::Sprite* sprite) {
  if (engine::Label* number = tile.LevelNumber()) number->SetText(std::to_string(levelId));
  if (engine::Image* picture = tile.LevelImage()) {
    picture->SetSprite(sprite);
    // Without a picture the tile shows its frame alone, not a white block.
    picture->SetEnabled(sprite != nullptr);
    SetSizeOffset(picture, {0.0f, 0.0f});
  }
  SetShown(tile.LevelImageBlur(), true);
  if (engine::Image* bg = tile.BackgroundImage()) bg->SetSprite(_parts.closeBg);
}

void LevelsListView::SetCurrentLevel(LevelItem& tile, int levelId) {
  SetShown(tile.PlayButton(), true);
  BreathePlayButton(tile);
  SetShown(tile.LevelImageBlur(), false);
  SetShown(tile.Lock(), false);
  if (engine::Image* bg = tile.BackgroundImage()) bg->SetSprite(_parts.currentBg);
  ListenTile(tile, levelId, true);
}

void LevelsListView::SetPassedLevel(LevelItem& tile, int levelId) {
  // Stops the pulse only if it belongs to this tile; otherwise refreshing a passed tile would stop
  // the current tile's button.
  if (tile.PlayButton() && _breathing == tile.PlayButton()) BreathePlayButton(tile, false);
  SetShown(tile.PlayButton(), false);
  SetShown(tile.Lock(), false);
  SetShown(tile.LevelImageBlur(), false);
  tile.SetLevelImageOpacity(1.0f);
  SetSizeOffset(tile.LevelImageMask(), kPassedMaskSizeOffset);
  ListenTile(tile, levelId, false);
}

void LevelsListView::BreathePlayButton(LevelItem& tile, bool breathe) {
  // A pulse killed midway leaves its button at some scale between 1 and 1.08, so the remembered
  // button is put back to 1 before another takes over.
  _pulse.Kill();
  if (engine::Button* old = _breathing.Get())
    old->gameObject().transform().SetLocalScale({1.0f, 1.0f});
  _breathing = nullptr;
  engine::Button* play = tile.PlayButton();
  if (!breathe || !play) return;
  // The one tile to play next breathes, as the main screen's play button does.
  engine::Transform& target = play->gameObject().transform();
  engine::Tweens& tweens = engine().tweens;
  engine::TweenSequence seq = tweens.Sequence();
  seq.Append(tweens.Scale(target, 1.08f, 0.6f).SetEase(engine::Ease::InOutSine));
  seq.Append(tweens.Scale(target, 1.0f, 0.6f).SetEase(engine::Ease::InOutSine));
  // One breath takes 1.2 s, 0.6 up and 0.6 down, and repeats until killed.
  seq.SetLoops(-1).SetLink(target.gameObject());
  _pulse = seq;
  _breathing = play;
}

void LevelsListView::ListenTile(LevelItem& tile, int levelId, bool play) {
  engine::Ref<LevelsListView> self(this);
  // A list sliding out takes no more taps, as its close button does.
  auto ask = [self, levelId] {
    if (self && !self->IsClosing()) self->OnLevel(levelId);
  };
  engine::Button* playButton = tile.PlayButton();
  engine::Button* tileButton = tile.LevelItemButton();
  // A tile is set up again on each refresh. Without clearing the old listeners first, one tap
  // would ask for the level several times, and a tile that was current would keep its play
  // listener after being passed.
  if (playButton) playButton->onClick.RemoveAllListeners();
  if (tileButton) tileButton->onClick.RemoveAllListeners();
  if (play && playButton) playButton->onClick.AddListener(*this, ask);
  if (tileButton) {
    tileButton->onClick.AddListener(*this, ask);
    tileButton->SetPressedScale(kTilePressedScale);
  }
}

// Clears the earlier result, then shows the one object for 1, 2 or 3 stars; any other count, such
// as 0, leaves all three hidden.
void LevelsListView::SetStars(LevelItem& tile, int stars) {
  tile.ResetAllStars();
  engine::GameObject* shown = stars == 1   ? tile.OneStar()
                              : stars == 2 ? tile.TwoStars()
                              : stars == 3 ? tile.ThreeStars()
                                           : nullptr;
  if (shown) shown->SetActive(true);
}

}  // namespace salvo
