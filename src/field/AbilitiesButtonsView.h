#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"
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
  // The row rides up with the bottom panel, so the buttons stay on the floor under the cannon
  // as it rises; below the panel's place at this call (a continue can lower the panel past its
  // start) the row stays where it is, on screen.
  void SetFollowPanel(const engine::Transform* panel);
  // The screen fit moved the panel's start by `y`: the row's start moves with it.
  void ShiftFollowStart(float y);
  // In the order bomb, line down, halve, more balls (filled when enabled).
  const std::vector<SpriteButton*>& AbilitiesButtons() const { return _abilitiesButtons; }
  SpriteButton* StopBallsButton() const { return _stopBalls; }
  bool IsPressPlaying() const { return static_cast<bool>(_sequence); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void FollowPanel();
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
  const engine::Transform* _panel = nullptr;
  float _panelStartY = 0.0f;
  engine::Vec2 _rowStart;
};

}  // namespace salvo
