// Clearing the progress from the developer screen: everything goes (values, the last good copy,
// the tokens), and a failure or a crash part-way leaves the old progress or none, never a part.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/CredentialStore.h"
#include "engine/platform/KeyValueStore.h"
#include "progress/Level.h"
#include "progress/PlayerStores.h"
#include "progress/StorageController.h"
#include "support/TempFolder.h"

namespace salvo {
namespace {

namespace fs = std::filesystem;
using engine::CredentialStore;
using engine::KeyValueStore;

// The helpers below open stores of their own, so they check what reached the files in the
// temporary folder and not what an earlier store object still remembers.
class ClearProgressTest : public ::testing::Test {
 protected:
  fs::path SettingsFile() const { return dir / PlayerStores::SETTINGS_FILE; }
  fs::path CredentialsFile() const { return dir / PlayerStores::CREDENTIALS_FILE; }
  fs::path BackupFile() const { return dir / "player.db.backup"; }

  // The component works on the two stores given, which are locals of the calling block, so use the
  // returned reference only inside that block.
  StorageController& StorageOn(KeyValueStore& settings, CredentialStore& credentials) {
    return engine.CreateScene("game")
        .CreateObject("StorageController")
        .AddComponent<StorageController>(
            settings, credentials, [this](std::string_view line) { lines.emplace_back(line); });
  }
  // Level 3 reached with three stars on level 1 and 2, a copy kept, and a token.
  void StoreSomeProgress() {
    KeyValueStore settings(SettingsFile());
    CredentialStore credentials(CredentialsFile());
    StorageController& storage = StorageOn(settings, credentials);
    storage.UpdateLevelInLevelList(Level(1, 3));
    storage.IncreaseCurrentLevel();
    storage.UpdateLevelInLevelList(Level(2, 3));
    storage.IncreaseCurrentLevel();
    storage.SetAccessToken("token");
    // Without this copy the later checks that it was removed would prove nothing. A failed ASSERT
    // here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(fs::exists(BackupFile()));
  }
  void ExpectOldProgress() {
    KeyValueStore settings(SettingsFile());
    CredentialStore credentials(CredentialsFile());
    EXPECT_TRUE(settings.HasKey(StorageController::GAME_KEY));
    EXPECT_TRUE(settings.HasKey(StorageController::LEVELS_KEY));
    // A mark left behind would make the next start finish the clearing and wipe the values that
    // were just found intact.
    EXPECT_FALSE(settings.HasKey(StorageController::CLEARING_PROGRESS_KEY));
    EXPECT_TRUE(credentials.HasKey(StorageController::ACCESS_TOKEN_KEY));
  }
  void ExpectCleared() {
    // The copy is looked for before the stores are opened, so the answer is about what the test
    // left behind.
    EXPECT_FALSE(fs::exists(BackupFile()));
    KeyValueStore settings(SettingsFile());
    CredentialStore credentials(CredentialsFile());
    EXPECT_FALSE(settings.HasKey(StorageController::GAME_KEY));
    EXPECT_FALSE(settings.HasKey(StorageController::LEVELS_KEY));
    EXPECT_FALSE(settings.HasKey(StorageController::CLEARING_PROGRESS_KEY));
    EXPECT_FALSE(credentials.HasKey(StorageController::ACCESS_TOKEN_KEY));
  }

  testing::TempFolder dir{"salvo-clear"};
  engine::Engine engine;
  std::vector<std::string> lines;
};

TEST_F(ClearProgressTest, ARunCutShortAfterItBeganIsFinishedByTheNextStart) {
  StoreSomeProgress();
  {
    // What a crash right after the first step leaves: the mark beside the old values.
    KeyValueStore settings(SettingsFile());
    settings.SetInt(StorageController::CLEARING_PROGRESS_KEY, 1);
  }
  {
    KeyValueStore settings(SettingsFile());
    CredentialStore credentials(CredentialsFile());
    StorageController& storage = StorageOn(settings, credentials);
    // This block never calls ClearProgress: the mark alone makes a new run drop level 3 and its
    // six stars and read the defaults.
    EXPECT_EQ(storage.CurrentLevel(), 1);
    EXPECT_EQ(storage.Stars(), 0);
  }
  ExpectCleared();
}

TEST_F(ClearProgressTest, AStoreThatCannotBeWrittenKeepsTheOldProgressWhole) {
  StoreSomeProgress();
  {
    KeyValueStore settings(SettingsFile(), {}, KeyValueStore::Access::UNWRITABLE);
    CredentialStore credentials(CredentialsFile());
    // The mark is itself a write to the settings, so clearing stops at its first step here and the
    // tokens, which could have been removed, stay too.
    StorageOn(settings, credentials).ClearProgress();
  }
  ExpectOldProgress();
  EXPECT_TRUE(fs::exists(BackupFile()));
}

TEST_F(ClearProgressTest, TokensThatCannotBeRemovedLeaveItToTheNextConfirm) {
  StoreSomeProgress();
  // A plain file where a folder is needed: no path below it can be created, so the credential
  // store opened there cannot save.
  std::ofstream(dir / "blocker") << "x";
  {
    KeyValueStore settings(SettingsFile());
    CredentialStore blocked(dir / "blocker" / PlayerStores::CREDENTIALS_FILE);
    blocked.SetString(StorageController::ACCESS_TOKEN_KEY, "token");
    StorageOn(settings, blocked).ClearProgress();
    // The tokens go before the game values, so a failure there must leave those values in place.
    EXPECT_TRUE(settings.HasKey(StorageController::GAME_KEY)) << "nothing else was cleared";
  }
  // The copy has to last as long as the values do, or a damaged settings file could no longer be
  // restored.
  EXPECT_TRUE(fs::exists(BackupFile()));
  // Confirming again, with the tokens writable, completes it (here the start already does).
  {
    KeyValueStore settings(SettingsFile());
    CredentialStore credentials(CredentialsFile());
    StorageOn(settings, credentials).ClearProgress();
  }
  ExpectCleared();
}

}  // namespace
}  // namespace salvo
