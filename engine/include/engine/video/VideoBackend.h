#pragma once

#include <memory>

#include "engine/video/VideoDecoder.h"

namespace engine {

// Makes decoders: the engine's servers pattern, FFmpeg or nothing.
class VideoBackend {
 public:
  virtual ~VideoBackend() = default;
  virtual std::unique_ptr<VideoDecoder> MakeDecoder() = 0;
};

}  // namespace engine
