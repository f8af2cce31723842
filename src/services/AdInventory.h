#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace salvo {

// What the house-ad network has to offer, read from `assets/ads/inventory.json`: for each ad
// kind how long a load takes, how often one fills, how long it stands on screen before it can
// be closed, and the creatives it draws from. A seed makes every run fill the same way.
//
// A kind that cannot be read (a missing member, a number out of range, a creative name that is
// not a name) is switched off with one warning naming the file and the field; the others go
// on. A file that is missing or not JSON switches every kind off, with one warning.
struct AdInventory {
  struct Kind {
    bool enabled = false;
    float loadSeconds = 1.0f;  // from the load request to its answer (at least a frame)
    float fill = 0.0f;         // chance that a load fills, 0 to 1
    float seconds = 5.0f;      // on screen before the close button (interstitial, rewarded)
    std::vector<std::string> creatives;  // names of files in assets/ads/
  };

  std::uint32_t seed = 1;
  Kind interstitial;
  Kind rewarded;
  Kind banner;
  // The reward of a rewarded video.
  std::string rewardName = "continue";
  int rewardAmount = 1;

  // The shipped file.
  static std::filesystem::path DefaultPath();
  // Reads `file`; each problem is one warning (Diagnostics::Warn) and switches its kind off.
  static AdInventory Load(const std::filesystem::path& file);
  // A creative's file: `assets/ads/NAME.png` for pictures, `.mp4` for clips; empty for a name
  // that is not plain letters, digits, '_' and '-'.
  static std::filesystem::path CreativePath(const std::string& name, bool clip);

  // Every kind filling at once (tests, previews): each load answers after `loadSeconds`.
  static AdInventory Filling(float loadSeconds = 0.1f);
};

}  // namespace salvo
