#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenHandle.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Label;
class Slider;
}  // namespace engine

namespace salvo {

class AnimationClips;

// The level-passed screen: the level's number, the stars earned and how far the player has
// come through the whole catalogue, then its buttons, revealed by a fixed run of clips.
class WinView : public BaseView {
 public:
  static constexpr float REVEAL_STEP = 0.5f;
  static constexpr float PROGRESS_TIME = 1.0f;

  engine::Event<> OnClose;
  engine::Event<> OnRestart;
  engine::Event<> OnNextLevel;

  // Exactly one backdrop is on: the win video behind the screen, or the plain image.
  void SetIsBackgroundState(bool isBackground);
  void SetLevelNumber(int value);
  // After SetLevelNumber and Open: sets the bar to the progress before this level and starts
  // the reveal, which runs on this screen and stops when it is hidden.
  void Setup(int levelsCount, int maxLevelPrefabs, int steps, bool isBackground);
  // 3 stars for 6 or more steps left, 2 for 3 to 5, otherwise 1.
  int GetLevelStars(int steps) const;
  engine::GameObject* CloseGameObject() const { return _closeGameObject; }
  engine::GameObject* HomeGameObject() const { return _homeGameObject; }

  // The share of the catalogue that level `value` is worth, in percent.
  static float GetLevelPrecent(int value, int maxLevelPrefabs, int levelsCount);
  // The catalogue progress after passing levels 1 to `lvl`, in percent.
  static float GetProgressValue(int lvl, int maxLevelPrefabs, int levelsCount);
  static std::string_view GetStarsClip(int stars);
  // "{0}%" with the value rounded to 2 decimals, halves to even, in its shortest form.
  static std::string FormatPercent(float value);

  // Template set-up.
  void SetBackgroundVideoPlayer(engine::Component* player) { _backgroundVideoPlayer = player; }
  void SetBackgroundImage(engine::Image* image) { _backgroundImage = image; }
  void SetAnimation(AnimationClips* animation) { _animation = animation; }
  void SetStars(std::vector<engine::GameObject*> stars) { _stars = std::move(stars); }
  void SetBottomButtons(engine::CanvasGroup* group) { _bottomButtons = group; }
  void SetLevelNumberLabel(engine::Label* label) { _levelNumber = label; }
  void SetProgressPanel(engine::CanvasGroup* group) { _progressPanel = group; }
  void SetSlider(engine::Slider* slider) { _slider = slider; }
  void SetProgressValueLabel(engine::Label* label) { _progressValue = label; }
  void SetButtons(engine::Button* close, engine::Button* restart, engine::Button* nextLevel);
  void SetCloseLooks(engine::Image* closeBtnImage, engine::Image* homeBtnImage,
                     engine::GameObject* closeGameObject, engine::GameObject* homeGameObject);

  int CurrentLevel() const { return _currentLevel; }
  engine::Slider* Slider() const { return _slider; }
  engine::Label* ProgressValue() const { return _progressValue; }
  engine::Label* LevelNumber() const { return _levelNumber; }
  const std::vector<engine::GameObject*>& Stars() const { return _stars; }
  engine::CanvasGroup* BottomButtons() const { return _bottomButtons; }
  engine::CanvasGroup* ProgressPanel() const { return _progressPanel; }
  engine::Button* CloseButton() const { return _closeButton; }
  engine::Button* RestartButton() const { return _restartButton; }
  engine::Button* NextLevelButton() const { return _nextLevelButton; }
  bool IsRevealing() const;

 protected:
  void Awake() override;
  void OnDisable() override;
  void AddListeners() override;

 private:
  engine::Routine Reveal(float target, bool isBackground, int stars);
  void PlayClip(std::string_view name);
  void ShowProgress(float value);
  // The hidden pose every win starts from.
  void ResetView();

  engine::Component* _backgroundVideoPlayer = nullptr;
  engine::Image* _backgroundImage = nullptr;
  AnimationClips* _animation = nullptr;
  std::vector<engine::GameObject*> _stars;
  engine::CanvasGroup* _bottomButtons = nullptr;
  engine::Label* _levelNumber = nullptr;
  engine::CanvasGroup* _progressPanel = nullptr;
  engine::Slider* _slider = nullptr;
  engine::Label* _progressValue = nullptr;
  engine::Button* _closeButton = nullptr;
  engine::Button* _restartButton = nullptr;
  engine::Button* _nextLevelButton = nullptr;
  engine::Image* _closeBtnImage = nullptr;
  engine::Image* _homeBtnImage = nullptr;
  engine::GameObject* _closeGameObject = nullptr;
  engine::GameObject* _homeGameObject = nullptr;
  int _currentLevel = 0;
  engine::RoutineHandle _reveal;
  engine::TweenHandle _progressTween;
};

}  // namespace salvo
