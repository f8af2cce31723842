#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/video/VideoBackend.h"

namespace engine {

// The engine's video service: which backend opens clips (FFmpeg unless told otherwise), how
// players keep time, and the one report per clip that cannot play.
class Video {
 public:
  Video();
  ~Video();
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;

  // Null puts the null backend in.
  void SetBackend(std::unique_ptr<VideoBackend> backend);
  VideoBackend& Backend() const { return *backend_; }

  // Under a stepped clock (tests, headless runs) a player waits for the frame that is due, so
  // every run shows the same frames; the window's loop, on the wall clock, turns this off and
  // a late frame is dropped instead of waited for.
  bool WaitsForDueFrames() const { return waitsForDueFrames_; }
  void SetWaitsForDueFrames(bool wait) { waitsForDueFrames_ = wait; }

  // Warns once per file for the run: "video: FILE: WHY".
  void ReportBadClip(const std::string& file, const std::string& why);

 private:
  std::unique_ptr<VideoBackend> backend_;
  bool waitsForDueFrames_ = true;
  std::set<std::string> reported_;
};

}  // namespace engine
