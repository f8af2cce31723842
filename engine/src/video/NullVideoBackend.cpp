/*
 * Supplies decoders whose Open always returns an error carrying the path, so a stream built on one
 * ends up FAILED and its player reports the clip instead of showing it.
 */
#include "engine/video/NullVideoBackend.h"

#include <string>

#include "engine/core/Result.h"

namespace engine {

namespace {

class NullDecoder : public VideoDecoder {
 public:
  Result<VideoInfo> Open(const std::string& path) override {
    return Error{path, "", "video playback is off in this run"};
  }
  Step Next(DecodedFrame&) override { return Step::FAILED; }
  bool Seek(int) override { return false; }
};

}  // namespace

std::unique_ptr<VideoDecoder> NullVideoBackend::MakeDecoder() {
  return std::make_unique<NullDecoder>();
}

}  // namespace engine
