#pragma once

#include <memory>

#include "engine/video/VideoBackend.h"

namespace engine {

// Decodes with libavformat, libavcodec and libswscale, on one thread per clip.
class FfmpegVideoBackend : public VideoBackend {
 public:
  std::unique_ptr<VideoDecoder> MakeDecoder() override;
};

}  // namespace engine
