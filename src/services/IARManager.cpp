#include "services/IARManager.h"

#include "util/CoroutineManager.h"
#include "util/Logger.h"

namespace salvo {

void IARManager::ShowRatePopup() {
  if (_coroutineManager) _coroutineManager->StartAsync(RequestReviews());
}

engine::Routine IARManager::RequestReviews() {
  ++_requests;
  Logger::Log("In-app review: requested");
  // The request for a review token completes on a later frame, as the store's would.
  co_await engine::WaitForNextFrame{};
  _playReviewInfo = true;
  // Then the launch; its outcome is not looked at.
  co_await engine::WaitForNextFrame{};
  _playReviewInfo = false;
  Logger::Log("In-app review: launched");
}

}  // namespace salvo
