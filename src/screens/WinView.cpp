/*
 * Computes the catalogue progress and star count for a passed level and reveals them in a timed
 * coroutine. SetLevelNumber must come before Setup, which derives both ends of the bar's run from
 * the stored level. Setup puts the bar at its start and launches Reveal, which plays the clips and
 * tweens the bar through ShowProgress. ResetView stops the coroutine and tween and hides the
 * parts, both on waking and on disabling, so the next reveal starts from the same pose.
 */
#include "screens/WinView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "screens/AnimationClips.h"

namespace salvo {

void WinView::SetButtons(engine::Button* close, engine::Button* restart,
                         engine::Button* nextLevel) {
  _closeButton = close;
  _restartButton = restart;
  _nextLevelButton = nextLevel;
}

void WinView::SetCloseLooks(engine::Image* closeBtnImage, engine::Image* homeBtnImage,
                            engine::GameObject* closeGameObject,
                            engine::GameObject* homeGameObject) {
  _closeBtnImage = closeBtnImage;
  _homeBtnImage = homeBtnImage;
  _closeGameObject = closeGameObject;
  _homeGameObject = homeGameObject;
}

void WinView::Awake() {
  ResetView();
}

void WinView::AddListeners() {
  if (_closeButton) Listen(*_closeButton, [this] { OnClose.Invoke(); });
  if (_restartButton) Listen(*_restartButton, [this] { OnRestart.Invoke(); });
  if (_nextLevelButton) Listen(*_nextLevelButton, [this] { OnNextLevel.Invoke(); });
}

void WinView::OnDisable() {
  // The hidden pose first, then the listeners go.
  ResetView();
  BaseView::OnDisable();
}

void WinView::SetIsBackgroundState(bool isBackground) {
  if (_backgroundVideoPlayer) _backgroundVideoPlayer->SetEnabled(isBackground);
  if (_backgroundImage) _backgroundImage->SetEnabled(!isBackground);
}

void WinView::SetLevelNumber(int value) {
  _currentLevel = value;
  if (_levelNumber) _levelNumber->SetText("Level " + std::to_string(value));
}

// Whole-number mode has to go off before the slider is written, or fractional progress would be
// rounded away.
void WinView::Setup(int levelsCount, int maxLevelPrefabs, int steps, bool isBackground) {
  // Past the hand-made levels a level is worth a fraction of a percent.
  if (_currentLevel > maxLevelPrefabs && _slider) _slider->SetWholeNumbers(false);
  const float target = GetProgressValue(_currentLevel, maxLevelPrefabs, levelsCount);
  if (_slider) {
    // For level 7 of a catalogue with more than 7 prefabs, the bar starts at 12 and the reveal
    // takes it to 13. The label reads the value back from the slider, so it matches what the bar
    // accepted.
    _slider->SetValue(GetProgressValue(_currentLevel - 1, maxLevelPrefabs, levelsCount));
    // No figure of an earlier win while the panel fades in.
    if (_progressValue) _progressValue->SetText(FormatPercent(_slider->Value()));
  }
  const int stars = GetLevelStars(steps);
  // An inactive screen still gets its starting bar and figure, but no reveal is started on it.
  if (!gameObject().ActiveInHierarchy()) return;
  // A second Setup call replaces a running reveal, so two of them never drive the bar and clips
  // together.
  engine().routines.Stop(_reveal);
  _progressTween.Kill();
  _reveal = engine().routines.Start(*this, Reveal(target, isBackground, stars));
}

int WinView::GetLevelStars(int steps) const {
  if (steps >= 6) return 3;
  if (steps >= 3) return 2;
  return 1;
}

float WinView::GetLevelPrecent(int value, int maxLevelPrefabs, int levelsCount) {
  if (value == 0) return 0.0f;
  if (value == 1) return 3.0f;
  if (value >= 2 && value <= 5) return 2.0f;
  if (value >= 6 && value < maxLevelPrefabs) return 1.0f;
  // The generated levels share what is left; a catalogue without any has nothing to share.
  const int lateLevels = levelsCount - maxLevelPrefabs;
  // This also keeps the division below away from zero.
  if (lateLevels <= 0) return 0.0f;
  // With 100 prefabs and 142 levels, each late level is worth 21 / 42 = 0.5 percent.
  return 21.0f / static_cast<float>(lateLevels);
}

// Through level 7, with more than 7 prefabs, the sum is 3 + 4 × 2 + 2 × 1 = 13. A level of 0 or
// less gives 0, so the bar before level 1 is empty.
float WinView::GetProgressValue(int lvl, int maxLevelPrefabs, int levelsCount) {
  float sum = 0.0f;
  for (int i = 1; i <= lvl; ++i)
    sum += GetLevelPrecent(i, maxLevelPrefabs, levelsCount);
  return sum;
}

std::string_view WinView::GetStarsClip(int stars) {
  if (stars == 1) return "StarsOne";
  if (stars == 2) return "StarsTwo";
  return "StarsThree";
}

std::string WinView::FormatPercent(float value) {
  double rounded = std::nearbyint(static_cast<double>(value) * 100.0) / 100.0;
  if (rounded == 0.0) rounded = 0.0;  // no "-0%"
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", rounded);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    // Trimming stops at the point: "12.50" becomes "12.5", and "100.00" becomes "100" with its own
    // zeros kept.
    while (!s.empty() && s.back() == '0')
      s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s + "%";
}

bool WinView::IsRevealing() const {
  return engine().routines.IsRunning(_reveal);
}

engine::Routine WinView::Reveal(float target, bool isBackground, int stars) {
  co_await engine::WaitForSeconds{REVEAL_STEP};
  PlayClip(isBackground ? "MainFade" : "MainFade2");
  co_await engine::WaitForSeconds{REVEAL_STEP};

  const float from = _slider ? _slider->Value() : 0.0f;
  _progressTween = engine().tweens.Value(from, target, PROGRESS_TIME,
                                         [this](float value) { ShowProgress(value); });
  // The callback holds a plain this, so the tween is linked to the screen, and ResetView kills it
  // as well.
  _progressTween.SetLink(*this);
  co_await engine::WaitForSeconds{PROGRESS_TIME};

  PlayClip(GetStarsClip(stars));
  co_await engine::WaitForSeconds{PROGRESS_TIME};

  PlayClip("FadeBottomButton");
  co_await engine::WaitForSeconds{REVEAL_STEP};
  if (!isBackground) {
    PlayClip("CloseButtonFade");
    co_await engine::WaitForSeconds{REVEAL_STEP};
  }
  PlayClip("PulseButton");
}

void WinView::PlayClip(std::string_view name) {
  if (_animation) _animation->Play(name);
}

void WinView::ShowProgress(float value) {
  if (!_slider) return;
  _slider->SetValue(value);
  // The bar cannot pass its end; neither does the figure on it.
  if (_progressValue) _progressValue->SetText(FormatPercent(std::min(value, _slider->MaxValue())));
}

void WinView::ResetView() {
  // The coroutine and tween stop before the pose is written, or a later step could show parts
  // again on the hidden screen.
  if (_reveal) {
    engine().routines.Stop(_reveal);
    _reveal = {};
  }
  _progressTween.Kill();
  _progressTween = {};
  for (engine::GameObject* star : _stars)
    if (star) star->transform().SetLocalScale({0.0f, 0.0f});
  if (_bottomButtons) _bottomButtons->SetAlpha(0.0f);
  if (_progressPanel) _progressPanel->SetAlpha(0.0f);
  const engine::Color clear{1.0f, 1.0f, 1.0f, 0.0f};
  if (_levelNumber) _levelNumber->SetColor(clear);
  if (_closeBtnImage) _closeBtnImage->SetColor(clear);
  if (_homeBtnImage) _homeBtnImage->SetColor(clear);
  // The percent text is left alone here; Setup rewrites it before the next reveal.
  if (_slider) _slider->SetValue(0.0f);
}

}  // namespace salvo
