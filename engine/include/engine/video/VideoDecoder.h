#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// What a clip is, known once it is open.
struct VideoInfo {
  int width = 0;
  int height = 0;
  int frameCount = 0;
  double frameRate = 30.0;
};

// One decoded frame: its number in the clip and its pixels (RGBA, width x height).
struct DecodedFrame {
  int index = -1;
  std::vector<std::uint8_t> rgba;
};

// Reads one clip frame by frame. Used from one thread at a time (the player's decoding thread).
class VideoDecoder {
 public:
  enum class Step { FRAME, END, FAILED };

  virtual ~VideoDecoder() = default;
  // Opens `path` and counts its frames. The error names the file and says what is wrong.
  virtual Result<VideoInfo> Open(const std::string& path) = 0;
  // The next frame in clip order into `out` (its buffer is reused), the end of the clip, or a
  // failure (LastError says why).
  virtual Step Next(DecodedFrame& out) = 0;
  // The next frame returned is `frame` (0 to frameCount - 1).
  virtual bool Seek(int frame) = 0;
  virtual std::string LastError() const { return {}; }
};

}  // namespace engine
