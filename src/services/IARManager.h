#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace salvo {

class CoroutineManager;

// Starts the store's in-app review flow: the rate screen's button after five stars. The flow
// reports nothing back; the game learns neither whether a dialog showed nor whether the player
// rated. This platform has no store to ask, so the review routine runs its two steps (ask for
// a review, launch it) in process, a frame each, and the store's dialog is left out.
class IARManager : public engine::Component {
 public:
  void SetCoroutineManager(CoroutineManager* coroutineManager) {
    _coroutineManager = coroutineManager;
  }

  // Starts one review routine on the coroutine manager; nothing is returned or raised.
  void ShowRatePopup();

  // Review flows started (requests made) in this scene.
  int RequestCount() const { return _requests; }
  bool IsRequesting() const { return _playReviewInfo; }

 private:
  engine::Routine RequestReviews();

  CoroutineManager* _coroutineManager = nullptr;
  int _requests = 0;
  // The review token held between the request and the launch.
  bool _playReviewInfo = false;
};

}  // namespace salvo
