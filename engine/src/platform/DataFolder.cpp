/*
 * Finds the per-user folder for an app's data and makes folders on demand. Default works out a
 * path without creating it; Ensure creates what is missing. An empty path from Default means no
 * home was found, yet Ensure reads an empty path as the current folder.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

}  // namespace

std::filesystem::path DataFolder::Default(std::string_view app) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    std::filesystem::path base(xdg);
    if (base.is_absolute()) return base / app;
  }
  std::filesystem::path home = HomeFolder();
  if (home.empty()) return {};
  return home / ".local" / "share" / app;
}

bool DataFolder::Ensure(const std::filesystem::path& folder, std::string& error) {
  if (folder.empty()) return true;  // the current folder
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return true;
  // Walk down from the first missing part so that every folder made here gets 0700.
  std::filesystem::path made;
  for (const auto& part : folder.lexically_normal()) {
    made /= part;
    // A trailing slash leaves an empty last part; the root and other existing folders need no
    // mkdir.
    if (part.empty() || std::filesystem::is_directory(made, ec)) continue;
    // EEXIST passes since another process may have just made the part; the check after the loop
    // catches a plain file.
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot create " + made.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  if (!std::filesystem::is_directory(folder, ec)) {
    error = folder.string() + " is not a folder";
    return false;
  }
  return true;
}

}  // namespace engine
