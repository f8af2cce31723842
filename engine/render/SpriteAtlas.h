#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

// One texture page: RGBA bytes, straight alpha, rows top to bottom.
struct AtlasPage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The game's sprites, drawn procedurally at twice their nominal size with anti-aliased edges
// and packed into one page. A PNG named after a sprite in the override folder replaces it (on
// a page of its own, drawn at the same world size); a file that cannot be read is reported
// through Diagnostics and the procedural sprite stays.
//
// Names: white, circle, ring, glow (soft dot), brick and panel (nine-sliced), star,
// star_outline, lock, hand, pause,
// play, home, restart, close, settings, sound_on, sound_off, music, share, bomb, arrow_down,
// divide, plus, stop, recall, heart, check.
class SpriteAtlas {
 public:
  // Texels per world unit of every procedural sprite (and per 100 UI design pixels / 2).
  static constexpr float kPixelsPerUnit = 200.0f;

  explicit SpriteAtlas(std::string overrideDir = {});
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // Builds the pages on first use; later calls do nothing.
  void Build();
  bool Built() const { return built_; }

  // Null for an unknown name (reported once through Diagnostics).
  const Sprite* GetSprite(std::string_view name);

  // A picture made at run time, on a page of its own (added after the built pages, so a
  // backend uploads only the new page). `border` is its nine-slice borders in texels (left,
  // bottom, right, top), null for none. A name the atlas already has keeps its sprite and the
  // pixels are dropped.
  const Sprite* AddPicture(std::string name, AtlasPage page, float pixelsPerUnit,
                           const float* border = nullptr);
  // A PNG read once per name into a picture of its own (content pictures such as the levels'
  // thumbnails). Null for a file that is missing or cannot be read; each such name is
  // reported once through Diagnostics and not read again.
  const Sprite* LoadPicture(std::string_view name, const std::filesystem::path& file);
  // As above, with `shape` given the pixels before they become the picture (a screen's own cut
  // of a content picture, such as rounded corners); it may change the page's size.
  const Sprite* LoadPicture(std::string_view name, const std::filesystem::path& file,
                            const std::function<void(AtlasPage&)>& shape);
  std::vector<std::string> Names() const;
  const std::vector<AtlasPage>& Pages() const { return pages_; }
  const std::string& OverrideDir() const { return overrideDir_; }

 private:
  void Generate();
  void ApplyOverrides();

  std::string overrideDir_;
  bool built_ = false;
  std::vector<std::unique_ptr<Sprite>> sprites_;  // stable addresses for renderers
  std::vector<AtlasPage> pages_;
  std::set<std::string, std::less<>> reportedMissing_;
  std::set<std::string, std::less<>> unreadablePictures_;
};

}  // namespace engine
