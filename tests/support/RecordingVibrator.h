#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "presentation/VibrationManager.h"

namespace salvo::testing {

// Takes the place of the device while it lives and records every vibration asked for.
class RecordingVibrator {
 public:
  RecordingVibrator()
      : _previous(VibrationManager::SetVibrator(
            [this](std::int64_t milliseconds) { _requests.push_back(milliseconds); })) {}
  ~RecordingVibrator() { VibrationManager::SetVibrator(std::move(_previous)); }
  RecordingVibrator(const RecordingVibrator&) = delete;
  RecordingVibrator& operator=(const RecordingVibrator&) = delete;

  // The lengths asked for, in milliseconds, oldest first.
  const std::vector<std::int64_t>& Requests() const { return _requests; }
  void Clear() { _requests.clear(); }

 private:
  std::vector<std::int64_t> _requests;
  VibrationManager::Vibrator _previous;
};

}  // namespace salvo::testing
