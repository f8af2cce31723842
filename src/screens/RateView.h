#pragma once

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace salvo {

class AnalyticsManager;
class CoroutineManager;

// Asks for a rating of one to five stars; every first star tap is sent as an event. Five stars
// offer the store review (none on this platform), fewer go to a thank-you state. The mediator
// slides the screen in and out; Close deactivates it 0.3 s later.
class RateView : public BaseView {
 public:
  static constexpr float RATE_MODAL_MOVE_SPEED = 0.3f;

  engine::Event<> OnRateLater;
  engine::Event<> OnContinueButton;

  struct Parts {
    CoroutineManager* coroutineManager = nullptr;
    AnalyticsManager* analyticsManager = nullptr;
    engine::Label* title = nullptr;
    engine::Button* stars[5] = {};
    engine::Label* starLabels[5] = {};
    engine::Button* rateLaterButton = nullptr;
    engine::Button* continueButton = nullptr;
  };
  void Setup(const Parts& parts) { _parts = parts; }

  void Open() override;
  void Close() override;

  bool IsRated() const { return _rated; }

 protected:
  void AddListeners() override;

 private:
  void OnStarClick(int stars);

  Parts _parts;
  bool _rated = false;
  engine::RoutineHandle _coroutine;
};

}  // namespace salvo
