/*
 * Holds the one asset folder the process reads from and works out which it should be. Choose only
 * returns a folder; it takes effect once it is given to Set. Path returns a reference to the
 * stored path itself, so a later Set changes what an earlier caller sees through it.
 */
#include "engine/platform/AssetFolder.h"

#include <system_error>

namespace engine {

namespace {

std::filesystem::path& Chosen() {
  // Built on first use, so Path works even from another file's static initialisers.
  static std::filesystem::path folder = AssetFolder::BuiltIn();
  return folder;
}

bool IsFolder(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

}  // namespace

const std::filesystem::path& AssetFolder::Path() {
  return Chosen();
}

void AssetFolder::Set(const std::filesystem::path& folder) {
  Chosen() = folder;
}

std::filesystem::path AssetFolder::BuiltIn() {
  return SALVO_ASSET_DIR;
}

std::filesystem::path AssetFolder::Installed() {
  return SALVO_INSTALLED_ASSET_DIR;
}

std::filesystem::path AssetFolder::ProgramFolder() {
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) return {};
  return program.parent_path();
}

Result<std::filesystem::path> AssetFolder::Choose(const std::optional<std::string>& given,
                                                  std::string_view flag,
                                                  std::span<const std::string_view> required) {
  if (given) {
    // Absolute, so that a later change of the working folder moves nothing.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(*given, ec);
    if (ec) folder = *given;
    if (!IsFolder(folder)) {
      return Error{"", "", std::string(flag) + " names no folder"};
    }
    for (std::string_view file : required) {
      // The error_code form makes a file that cannot be examined count as missing instead of
      // throwing.
      if (!std::filesystem::is_regular_file(folder / file, ec)) {
        return Error{"", "",
                     std::string(flag) + " names a folder without " + std::string(file) +
                         ": give the assets folder"};
      }
    }
    return folder.lexically_normal();
  }
  if (const std::filesystem::path program = ProgramFolder(); !program.empty()) {
    // With the program in /usr/bin and Installed() as ../share/x, this gives /usr/share/x.
    const std::filesystem::path folder = (program / Installed()).lexically_normal();
    if (IsFolder(folder)) return folder;
  }
  return BuiltIn();
}

}  // namespace engine
