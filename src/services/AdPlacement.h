#pragma once

#include <string>

namespace salvo {

// The ad service's record of a rewarded placement, handed over when a video rewards.
struct AdPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;

  bool operator==(const AdPlacement&) const = default;
};

}  // namespace salvo
