/*
 * Decides where the player's settings and credentials live and builds both stores there. The
 * command line is parsed separately from the opening, and an empty path given to the opener
 * selects the user's default folder. The resulting dataDir stays empty only when both stores are
 * in memory.
 */
#include "progress/PlayerStores.h"

#include <string_view>
#include <system_error>

#include "engine/core/Diagnostics.h"
#include "engine/platform/DataFolder.h"

namespace salvo {

engine::Result<std::optional<std::filesystem::path>> PlayerStores::DataDirArgument(
    const std::vector<std::string>& rest) {
  const engine::Error noFolder{"", "", std::string(DATA_DIR_FLAG) + " needs a folder"};
  const std::string_view flag = DATA_DIR_FLAG;
  std::optional<std::filesystem::path> found;
  for (size_t i = 0; i < rest.size(); ++i) {
    std::string_view arg = rest[i];
    std::string value;
    if (arg == flag) {
      // A next argument starting with "--" counts as a missing folder, so "--data-dir --x" fails,
      // while "--data-dir=--x" passes.
      if (i + 1 >= rest.size() || rest[i + 1].empty() || rest[i + 1].starts_with("--"))
        return noFolder;
      // The increment consumes the folder, so the loop never examines it as a flag.
      value = rest[++i];
    } else if (arg.starts_with(flag) && arg.size() > flag.size() && arg[flag.size()] == '=') {
      // The flag has 10 characters, so '=' sits at index 10 and the value starts at 11;
      // "--data-dirx" matches neither form and is skipped.
      value = arg.substr(flag.size() + 1);
      if (value.empty()) return noFolder;
    } else {
      continue;
    }
    // Absolute, so that a later change of the working folder moves nothing.
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute(value, ec);
    // If the path cannot be made absolute, it is kept as typed.
    found = ec ? std::filesystem::path(value) : dir;  // the last one given wins
  }
  return found;
}

PlayerStores OpenPlayerStores(const std::filesystem::path& dataDir) {
  PlayerStores stores;
  stores.dataDir =
      dataDir.empty() ? engine::DataFolder::Default(PlayerStores::APP_FOLDER) : dataDir;
  if (stores.dataDir.empty()) {
    engine::Diagnostics::Warn(
        "salvo: no data folder (neither XDG_DATA_HOME nor HOME is set); progress is kept in "
        "memory for this run");
    stores.settings = std::make_unique<engine::KeyValueStore>();
    stores.credentials = std::make_unique<engine::CredentialStore>();
    return stores;
  }
  stores.settings =
      std::make_unique<engine::KeyValueStore>(stores.dataDir / PlayerStores::SETTINGS_FILE);
  // No frame waits for the disk: the settings are written by the store's own thread.
  stores.settings->WriteInBackground();
  stores.credentials =
      std::make_unique<engine::CredentialStore>(stores.dataDir / PlayerStores::CREDENTIALS_FILE);
  return stores;
}

PlayerStores InMemoryPlayerStores() {
  PlayerStores stores;
  stores.settings = std::make_unique<engine::KeyValueStore>();
  stores.credentials = std::make_unique<engine::CredentialStore>();
  return stores;
}

}  // namespace salvo
