// The stored progress texts ("Game" and "Levels" in the player's settings store): whatever a
// damaged or hand-edited store holds must read as a record or as nothing, and a record read
// must write back to a text that reads as the same record. The storage component on a store
// holding the text must answer and keep playing.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/CredentialStore.h"
#include "engine/platform/KeyValueStore.h"
#include "fuzz/FuzzInput.h"
#include "progress/ProgressJson.h"
#include "progress/StorageController.h"

using salvo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = salvo::fuzz::Text(data, size);

  if (std::optional<salvo::Game> game = salvo::ProgressJson::ReadGame(text)) {
    std::optional<salvo::Game> again =
        salvo::ProgressJson::ReadGame(salvo::ProgressJson::Write(*game));
    Check(again && *again == *game);
  }
  if (std::optional<salvo::LevelsList> list = salvo::ProgressJson::ReadLevelsList(text)) {
    std::optional<salvo::LevelsList> again =
        salvo::ProgressJson::ReadLevelsList(salvo::ProgressJson::Write(*list));
    Check(again && *again == *list);
  }

  engine::KeyValueStore settings;
  engine::CredentialStore credentials;
  settings.SetString(salvo::StorageController::GAME_KEY, text);
  settings.SetString(salvo::StorageController::LEVELS_KEY, text);
  salvo::StorageController storage(settings, credentials, [](std::string_view) {});
  const int level = storage.CurrentLevel();
  storage.Stars();
  storage.GetLevels();
  storage.GetLevelStars(level);
  storage.UpdateLevelInLevelList(salvo::Level(level, 3));
  storage.IncreaseCurrentLevel();
  Check(level >= salvo::Game::START_LEVEL);
  Check(storage.CurrentLevel() == (level == INT_MAX ? level : level + 1));
  Check(storage.GetLevelStars(level) == 3);
  return 0;
}
