/*
 * Loads a picture file into tightly packed RGBA pixels, and returns an Error when the path is not
 * a regular file, cannot be decoded, or has a side outside 1 to 8192 pixels.
 */
#include "engine/render/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace engine {

Result<PixelImage> LoadPicture(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return Error{path, "", "no such picture"};
  SDL_Surface* loaded = IMG_Load(path.c_str());
  SDL_Surface* rgba =
      loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  if (!rgba) return Error{path, "", "not a picture this game can read"};
  if (rgba->w < 1 || rgba->h < 1 || rgba->w > 8192 || rgba->h > 8192) {
    SDL_FreeSurface(rgba);
    return Error{path, "", "has a picture size out of range"};
  }
  PixelImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  // Rows are copied one by one because the surface's pitch may be larger than width * 4.
  for (int row = 0; row < image.height; ++row)
    std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch, image.width * 4,
                &image.rgba[static_cast<size_t>(row) * image.width * 4]);
  SDL_FreeSurface(rgba);
  image.opaque = true;
  // Looks at alpha bytes 3, 7, 11 and so on, and stops at the first one below 255.
  for (size_t i = 3; i < image.rgba.size() && image.opaque; i += 4)
    image.opaque = image.rgba[i] == 255;
  return image;
}

}  // namespace engine
