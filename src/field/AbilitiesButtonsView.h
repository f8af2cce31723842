#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "model/EAbility.h"

namespace salvo {

class SpriteButton;
class StopBallsHintView;

// The four ability buttons between shots and the stop-balls button during one. A tap plays a
// short grow-and-vanish animation; the ability is reported when it ends.
class AbilitiesButtonsView : public engine::Component {
 public:
  static constexpr float SHOWN_SCALE = 0.8f;
  static constexpr float SHOW_TIME = 0.5f;
  static constexpr float PRESS_STEP_TIME = 0.2f;

  engine::Event<> OnStopBalls;
  engine::Event<EAbility> OnAbility;

  // Pops every ability button in from nothing, also those already shown.
  void Show();
  void Hide();
  engine::GameObject* StopBallsGameObject() const;
  StopBallsHintView* GetStopBallsHintView() const { return _stopBallsHintView; }

  // Template set-up.
  void SetButtons(SpriteButton* bomb, SpriteButton* lineDown, SpriteButton* devideNumbers,
                  SpriteButton* increaseBallsAmount);
  void SetStopBalls(SpriteButton* stopBalls) { _stopBalls = stopBalls; }
  void SetStopBallsHintView(StopBallsHintView* hint) { _stopBallsHintView = hint; }
  // In the order bomb, line down, halve, more balls (filled when enabled).
  const std::vector<SpriteButton*>& AbilitiesButtons() const { return _abilitiesButtons; }
  SpriteButton* StopBallsButton() const { return _stopBalls; }
  bool IsPressPlaying() const { return static_cast<bool>(_sequence); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnAbilityButton(EAbility ability, engine::Transform& button);
  void KillShowTweens();

  SpriteButton* _bomb = nullptr;
  SpriteButton* _lineDown = nullptr;
  SpriteButton* _devideNumbers = nullptr;
  SpriteButton* _increaseBallsAmount = nullptr;
  SpriteButton* _stopBalls = nullptr;
  StopBallsHintView* _stopBallsHintView = nullptr;
  engine::TweenSequence _sequence;
  std::vector<SpriteButton*> _abilitiesButtons;
  std::vector<engine::TweenHandle> _showTweens;
};

}  // namespace salvo
