#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "model/EStars.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
class RectTransform;
struct Sprite;
class Toggle;
}  // namespace engine

namespace salvo {

class AnalyticsManager;
class CoroutineManager;
class IARManager;

// Asks the player for one to five stars; the first star tap is sent as an event and ends the
// choosing. Five stars grow the panel into a rate offer whose button starts the store's review
// flow, and the thank-you state follows 2 s later; fewer stars go to the thank-you state at
// once. The later and continue buttons raise events that the mediator answers by sliding the
// screen away; Close deactivates it 0.3 s later. The panel's numbers are in the modal's own
// units (a 1080-wide layout, scaled to the canvas by the builder).
class RateView : public BaseView {
 public:
  static constexpr float RATE_MODAL_MOVE_SPEED = 0.3f;
  static constexpr float ANIMATION_TIME = 0.8f;
  // The rate offer: the panel's size, where the panel and its parts go.
  static constexpr engine::Vec2 RATE_PANEL_SIZE{753.0f, 860.0f};
  static constexpr float RATE_CONTENT_Y = 130.0f;
  static constexpr float RATE_PANEL_Y = -320.0f;
  static constexpr float RATE_PANEL_MOVE_TIME = 2.0f;
  static constexpr float RATE_LATER_Y = -390.0f;
  // The thank-you state.
  static constexpr float THANKS_PANEL_Y = -237.125f;
  static constexpr float THANKS_LATER_Y = -274.0f;
  // Slid in (both buttons) and out to the left.
  static constexpr float BUTTON_SHOWN_X = -17.77076f;
  static constexpr float TEXT_SHOWN_X = 0.0f;
  static constexpr float RATE_BUTTON_HIDDEN_X = -850.0018f;
  static constexpr float RATE_TEXT_HIDDEN_X = -1265.002f;
  static constexpr float THANKS_SWITCH_DELAY = 2.0f;

  engine::Event<> OnRateLater;
  engine::Event<> OnContinueButton;

  struct Parts {
    CoroutineManager* coroutineManager = nullptr;
    IARManager* iarManager = nullptr;
    AnalyticsManager* analyticsManager = nullptr;
    engine::RectTransform* bg = nullptr;
    engine::GameObject* content = nullptr;
    engine::Label* title = nullptr;
    engine::GameObject* rateText = nullptr;
    engine::GameObject* thankText = nullptr;
    engine::Image* rateImage = nullptr;
    const engine::Sprite* thanksSprite = nullptr;
    engine::Color thanksColor = engine::Color::White();
    engine::GameObject* stars = nullptr;
    engine::GameObject* hint = nullptr;  // asks for the tap; gone once it came
    engine::Toggle* star[5] = {};
    engine::Button* rateLaterButton = nullptr;
    engine::Button* rateButton = nullptr;
    engine::Button* continueButton = nullptr;
  };
  void Setup(const Parts& parts) { _parts = parts; }

  void Open() override;
  void Close() override;

  // The pending switch to the thank-you state after the rate button, or none.
  engine::RoutineHandle PendingThanks() const { return _coroutine; }

 protected:
  void OnDisable() override;
  void AddListeners() override;

 private:
  void Init();
  void OnStarClick(EStars stars, bool state);
  void SetStarts(EStars stars);
  void SetRateScreen();
  void ShowRate();
  void HideRate();
  void SetThanksScreen();
  void ShowThanks();
  void OnRate();
  void RemoveStarListeners();

  Parts _parts;
  engine::Vec2 _startSizeDelta{};
  engine::RoutineHandle _coroutine;
  engine::RoutineHandle _closeCall;
};

}  // namespace salvo
