#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "services/ReviewClient.h"

namespace salvo {

class CoroutineManager;

// Starts the store's in-app review flow: the rate screen's button after five stars. Each
// request makes a new review client, asks it for a review token and launches the review with
// it; a request that fails ends there. The flow reports nothing back: the game learns neither
// whether a dialog showed nor whether the player rated. This platform has no review API, so
// every request ends at its error, which is logged the first time.
class IARManager : public engine::Component {
 public:
  using ClientFactory = std::function<std::shared_ptr<IReviewClient>()>;

  void SetCoroutineManager(CoroutineManager* coroutineManager) {
    _coroutineManager = coroutineManager;
  }
  // Makes the review client of each request; empty: this platform's (NoStoreReviewClient).
  void SetClientFactory(ClientFactory factory) { _clientFactory = std::move(factory); }

  // Starts one review routine on the coroutine manager; nothing is returned or raised.
  void ShowRatePopup();

  // Review flows started (requests made) in this scene.
  int RequestCount() const { return _requests; }
  // The client of the latest request; none before the first.
  const IReviewClient* ReviewManager() const { return _reviewManager.get(); }
  // A token is held between the request and the launch.
  bool IsRequesting() const { return _playReviewInfo.has_value(); }

 private:
  engine::Routine RequestReviews();

  CoroutineManager* _coroutineManager = nullptr;
  ClientFactory _clientFactory;
  std::shared_ptr<IReviewClient> _reviewManager;
  std::optional<std::string> _playReviewInfo;
  int _requests = 0;
  bool _errorLogged = false;
};

}  // namespace salvo
