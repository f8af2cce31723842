#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Where an app keeps what it writes for its user: $XDG_DATA_HOME/<app>, else
// ~/.local/share/<app> (an XDG_DATA_HOME that is not absolute is ignored, as XDG asks).
class DataFolder {
 public:
  // Empty when neither XDG_DATA_HOME nor a home folder is known.
  static std::filesystem::path Default(std::string_view app);
  // Creates `folder` and its missing parents; folders made here are private to the user
  // (0700), folders that exist are left as they are; empty means the current folder. On
  // failure returns false and says why.
  static bool Ensure(const std::filesystem::path& folder, std::string& error);
};

}  // namespace engine
