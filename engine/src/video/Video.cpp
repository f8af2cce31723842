/*
 * Holds the decoder backend, FFmpeg until SetBackend replaces it, and logs clips that cannot be
 * played.
 */
#include "engine/video/Video.h"

#include "engine/core/Diagnostics.h"
#include "engine/video/FfmpegVideoBackend.h"
#include "engine/video/NullVideoBackend.h"

namespace engine {

Video::Video() : backend_(std::make_unique<FfmpegVideoBackend>()) {}

Video::~Video() = default;

void Video::SetBackend(std::unique_ptr<VideoBackend> backend) {
  // Null selects the null backend, so backend_ is never left empty.
  backend_ = backend ? std::move(backend) : std::make_unique<NullVideoBackend>();
}

void Video::ReportBadClip(const std::string& file, const std::string& why) {
  // insert().second is false for a file already in the set, so a file is warned about once,
  // whatever the later reasons.
  if (!reported_.insert(file).second) return;
  Diagnostics::Warn("video: " + file + ": " + why + "; showing the plain backdrop");
}

}  // namespace engine
