#pragma once

#include <memory>

#include "engine/video/VideoBackend.h"

namespace engine {

// Runs without video: every clip fails to open, so a player reports it once and ends at once.
class NullVideoBackend : public VideoBackend {
 public:
  std::unique_ptr<VideoDecoder> MakeDecoder() override;
};

}  // namespace engine
