// Pictures added to the atlas after it was built: run-time art and PNGs read on demand.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Diagnostics.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

namespace {

// RGBA rows top to bottom, or why the file cannot be used.
bool ReadPng(const std::filesystem::path& file, AtlasPage& page, std::string& error) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    error = IMG_GetError();
    return false;
  }
  // SDL_PIXELFORMAT_RGBA32 names a byte order, so the bytes come out as R, G, B, A on little- and
  // big-endian machines alike.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // The conversion made a surface of its own, so the loaded one goes now, whether or not the
  // conversion worked.
  SDL_FreeSurface(loaded);
  if (!rgba || rgba->w < 1 || rgba->h < 1) {
    error = rgba ? "empty image" : SDL_GetError();
    if (rgba) SDL_FreeSurface(rgba);
    return false;
  }
  page.width = rgba->w;
  page.height = rgba->h;
  page.rgba.resize(static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 4);
  // Copied row by row because a surface's pitch may exceed width * 4: a page 3 texels wide takes
  // 12 bytes from each row and skips any padding.
  for (int row = 0; row < page.height; ++row)
    std::copy_n(
        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(row) * rgba->pitch,
        static_cast<size_t>(page.width) * 4,
        &page.rgba[static_cast<size_t>(row) * static_cast<size_t>(page.width) * 4]);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace

const Sprite* SpriteAtlas::AddPicture(std::string name, AtlasPage page, float pixelsPerUnit,
                                      const float* border) {
  // The built sprites must exist first, both for the name check below and so that their pages come
  // before this one.
  Build();
  for (const auto& s : sprites_)
    if (s->name == name) return s.get();
  // The byte count must match the size exactly: a 2 x 2 page needs 16 bytes. Anything else adds
  // neither page nor sprite.
  if (page.width < 1 || page.height < 1 ||
      page.rgba.size() != static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 4)
    return nullptr;
  auto sprite = std::make_unique<Sprite>();
  sprite->name = std::move(name);
  // The index the page gets from the push_back below, so it must be read before that.
  sprite->page = static_cast<int>(pages_.size());
  sprite->uv = {0.0f, 0.0f, 1.0f, 1.0f};
  sprite->pixelSize = {static_cast<float>(page.width), static_cast<float>(page.height)};
  sprite->pixelsPerUnit = pixelsPerUnit;
  if (border) std::copy_n(border, 4, sprite->border);
  pages_.push_back(std::move(page));
  sprites_.push_back(std::move(sprite));
  return sprites_.back().get();
}

const Sprite* SpriteAtlas::LoadPicture(std::string_view name, const std::filesystem::path& file) {
  return LoadPicture(name, file, nullptr);
}

const Sprite* SpriteAtlas::LoadPicture(std::string_view name, const std::filesystem::path& file,
                                       const std::function<void(AtlasPage&)>& shape) {
  Build();
  // The first picture under a name wins: a later call with another file or shape gets the existing
  // sprite, and its shape is not run.
  for (const auto& s : sprites_)
    if (s->name == name) return s.get();
  if (unreadablePictures_.count(name)) return nullptr;
  AtlasPage page;
  std::string error;
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no such file";
  } else if (ReadPng(file, page, error)) {
    if (shape) shape(page);
    // At 200 texels per unit, a picture 400 texels wide is drawn 2 world units wide.
    return AddPicture(std::string(name), std::move(page), kPixelsPerUnit);
  }
  unreadablePictures_.emplace(name);
  Diagnostics::Warn("sprites: cannot read " + file.string() + " (" + error + "); \"" +
                    std::string(name) + "\" shows no picture");
  return nullptr;
}

}  // namespace engine
