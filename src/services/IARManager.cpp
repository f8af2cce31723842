#include "services/IARManager.h"

#include "util/CoroutineManager.h"
#include "util/Logger.h"

namespace salvo {

void IARManager::ShowRatePopup() {
  if (_coroutineManager) _coroutineManager->StartAsync(RequestReviews());
}

engine::Routine IARManager::RequestReviews() {
  ++_requests;
  // A new client for each request. The routine keeps its own client and token: a second
  // request while this one waits replaces the fields, never what this one launches with.
  std::shared_ptr<IReviewClient> client =
      _clientFactory ? _clientFactory() : std::make_shared<NoStoreReviewClient>();
  _reviewManager = client;
  if (!client) co_return;
  std::shared_ptr<IReviewClient::ReviewRequest> request = client->RequestReviewFlow();
  if (!request) co_return;
  co_await *request;
  if (!request->error.empty()) {
    if (!_errorLogged) Logger::Info("In-app review: ", request->error, "; nothing to show");
    _errorLogged = true;
    co_return;
  }
  const std::string reviewInfo = request->reviewInfo;
  _playReviewInfo = reviewInfo;
  std::shared_ptr<engine::AsyncOperation> launch = client->LaunchReviewFlow(reviewInfo);
  if (launch) co_await *launch;
  if (_playReviewInfo == reviewInfo) _playReviewInfo.reset();
}

}  // namespace salvo
