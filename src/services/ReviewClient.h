#pragma once

#include <memory>
#include <string>

#include "engine/routine/AsyncOperation.h"

namespace salvo {

// A store's in-app review API as the review routine uses it: ask for a review token, then
// launch the store's review flow with it. Both answers may come in a later frame.
class IReviewClient {
 public:
  struct ReviewRequest : engine::AsyncOperation {
    std::string error;       // not empty: the request failed
    std::string reviewInfo;  // the store's token, when it did not
  };

  virtual ~IReviewClient() = default;
  virtual std::shared_ptr<ReviewRequest> RequestReviewFlow() = 0;
  // What the store did with it (a dialog or none, a rating or none) is not told.
  virtual std::shared_ptr<engine::AsyncOperation> LaunchReviewFlow(
      const std::string& reviewInfo) = 0;
};

// This platform has no store to ask: every request fails at once.
class NoStoreReviewClient : public IReviewClient {
 public:
  static constexpr const char* NO_REVIEW_API = "this platform has no in-app review";

  std::shared_ptr<ReviewRequest> RequestReviewFlow() override {
    auto request = std::make_shared<ReviewRequest>();
    request->error = NO_REVIEW_API;
    request->Complete();
    return request;
  }
  std::shared_ptr<engine::AsyncOperation> LaunchReviewFlow(const std::string&) override {
    auto launch = std::make_shared<engine::AsyncOperation>();
    launch->Complete();
    return launch;
  }
};

}  // namespace salvo
