#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/platform/CredentialStore.h"
#include "engine/platform/KeyValueStore.h"

namespace salvo {

// The player's two stores, opened once by the game's main and lent to the StorageController
// of every scene: the settings ("player.db", SQLite) and the tokens ("credentials.json", 0600)
// in one data folder.
struct PlayerStores {
  static constexpr const char* APP_FOLDER = "salvo";
  static constexpr const char* SETTINGS_FILE = "player.db";
  static constexpr const char* CREDENTIALS_FILE = "credentials.json";
  static constexpr const char* DATA_DIR_FLAG = "--data-dir";

  std::filesystem::path dataDir;  // empty when the stores live in memory only
  std::unique_ptr<engine::KeyValueStore> settings;
  std::unique_ptr<engine::CredentialStore> credentials;

  // The value of "--data-dir DIR" or "--data-dir=DIR" among the game's flags, made absolute;
  // nothing when the flag is absent. A flag without a folder is an error.
  static engine::Result<std::optional<std::filesystem::path>> DataDirArgument(
      const std::vector<std::string>& rest);
};

// Opens the stores in `dataDir`, or in the user's data folder when it is empty; the settings
// are written in the background (KeyValueStore::WriteInBackground). Stores that
// cannot be opened still work in memory (and have said so once through engine::Diagnostics).
// With no data folder known at all, both are in memory and that is said once too.
PlayerStores OpenPlayerStores(const std::filesystem::path& dataDir = {});

// Both stores in memory: for tests and tools that must not touch the player's data.
PlayerStores InMemoryPlayerStores();

}  // namespace salvo
