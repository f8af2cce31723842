#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace engine {

// A picture held on the CPU that a painter uploads when it changes: a video frame, a
// background picture read from a file. RGBA bytes, straight alpha, rows top to bottom. Every
// image has an id of its own (a copy gets a new one) and a version that Touch raises, so a
// painter keeps one texture per image and uploads only a changed one.
class PixelImage {
 public:
  PixelImage() : id_(NextId()) {}
  PixelImage(const PixelImage& other)
      : width(other.width),
        height(other.height),
        rgba(other.rgba),
        opaque(other.opaque),
        id_(NextId()) {}
  PixelImage& operator=(const PixelImage& other) {
    width = other.width;
    height = other.height;
    rgba = other.rgba;
    opaque = other.opaque;
    Touch();
    return *this;
  }

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // at least width x height x 4 bytes (a decoder may pad it)
  // Every alpha is 255 (a video frame, a photo-like picture): drawn at full opacity it needs
  // no blending.
  bool opaque = false;

  bool Empty() const {
    return width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4;
  }
  std::uint64_t Id() const { return id_; }
  std::uint64_t Version() const { return version_; }
  // Says the pixels changed.
  void Touch() { ++version_; }

 private:
  static std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
  }

  std::uint64_t id_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
