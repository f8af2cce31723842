#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// The folder of a program's read-only data (settings, levels, sprites). A program chooses it
// once at start-up, before it makes its engine, and sets it; until then, and in tests, it is
// the build's own folder. Not guarded for threads: set it before any start.
class AssetFolder {
 public:
  // The folder in use: the one given to Set, else BuiltIn().
  static const std::filesystem::path& Path();
  static void Set(const std::filesystem::path& folder);
  // The source tree's assets, fixed when the program was built (runs from a build folder).
  static std::filesystem::path BuiltIn();
  // Where `cmake --install` puts the assets, relative to the folder it puts the programs in.
  static std::filesystem::path Installed();
  // The folder that holds the running program; empty when the system does not say.
  static std::filesystem::path ProgramFolder();

  // The folder a program reads from, the first of: `given` (named on the command line by
  // `flag`), which must be a folder holding every file of `required` (paths relative to it);
  // <program folder>/Installed() when that is a folder (an installed program); BuiltIn().
  // A bad `given` is an error whose message names the flag.
  static Result<std::filesystem::path> Choose(const std::optional<std::string>& given,
                                              std::string_view flag,
                                              std::span<const std::string_view> required);
};

}  // namespace engine
