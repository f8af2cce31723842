#pragma once

#include <string>

#include "engine/core/Result.h"
#include "engine/render/PixelImage.h"

namespace engine {

// Reads a PNG (or any picture SDL_image knows) into RGBA. The error names the file and says
// what is wrong with it: missing, not a picture, cut off.
Result<PixelImage> LoadPicture(const std::string& path);

}  // namespace engine
