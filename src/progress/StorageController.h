#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "progress/Game.h"
#include "progress/Level.h"
#include "progress/LevelsList.h"

namespace engine {
class CredentialStore;
class KeyValueStore;
}  // namespace engine

namespace salvo {

// Everything the game remembers about the player, behind fixed keys of the player's settings
// store; the backend tokens live in the credential store. Other components never touch the
// stores directly.
//
// Values are remembered in fields after their first write in this run. A stored value that
// cannot be read (a "Game" or "Levels" text that is not its record, or any value of the wrong
// kind, such as a number where a text belongs) is moved to "<key>.corrupt.<n>" (the first free
// n from 1) as it was stored, with a message naming the file and the key, and reads as absent,
// so the player's old data is never overwritten unseen.
//
// Storing a finished level's result (its stars, the next level) also refreshes the settings
// store's last good copy, so a damaged store loses at most the level being played.
class StorageController : public engine::Component {
 public:
  using Warn = std::function<void(std::string_view line)>;

  static constexpr const char* GAME_KEY = "Game";
  static constexpr const char* LEVELS_KEY = "Levels";
  static constexpr const char* SOUND_KEY = "sound";
  static constexpr const char* MUSIC_KEY = "music";
  static constexpr const char* USER_ID_KEY = "userId";
  static constexpr const char* ACCESS_TOKEN_KEY = "accessToken";
  static constexpr const char* REFRESH_TOKEN_KEY = "refreshToken";
  // The advertising id this platform makes once for the player (the credential store).
  static constexpr const char* ADVERTISING_ID_KEY = "advertisingId";
  // The push token this platform makes once per install (the credential store).
  static constexpr const char* PUSH_TOKEN_KEY = "pushToken";
  static constexpr const char* INTERSTITIAL_SUCCESS_COUNTER_KEY = "interstitialSuccessCounter";
  static constexpr const char* IS_RATE_MODAL_SHOWN_KEY = "is_rate_modal_shown";
  static constexpr const char* IS_BALLS_STOP_HINT_SHOWN_KEY = "is_balls_stop_hint_shown";
  // Set while the progress is being cleared; found at the start, the clearing is finished.
  static constexpr const char* CLEARING_PROGRESS_KEY = "clearing_progress";

  static constexpr int START_LEVEL = Game::START_LEVEL;
  static constexpr bool IS_FIRST_ENTRANCE = Game::IS_FIRST_ENTRANCE;

  // Both stores outlive every scene. `warn` (empty: engine::Diagnostics) hears about unreadable
  // stored texts.
  StorageController(engine::KeyValueStore& settings, engine::CredentialStore& credentials,
                    Warn warn = {});

  int CurrentLevel();
  void SetCurrentLevel(int value);
  bool IsFirstEntrance();
  void SetIsFirstEntrance(bool value);

  int Sound() const;
  void SetSound(int value);
  int Music() const;
  void SetMusic(int value);
  int InterstitialSuccessCounter() const;
  void SetInterstitialSuccessCounter(int value);
  bool IsRateModalShown() const;
  void SetIsRateModalShown(bool value);
  bool IsBallStopHintShown() const;
  void SetIsBallStopHintShown(bool value);

  std::string UserId() const;
  void SetUserId(const std::string& value);
  std::string AccessToken();
  void SetAccessToken(const std::string& value);
  std::string RefreshToken();
  void SetRefreshToken(const std::string& value);
  std::string AdvertisingId();
  void SetAdvertisingId(const std::string& value);
  std::string PushToken() const;
  void SetPushToken(const std::string& value);

  // Sum of the stars of every won level.
  int Stars();
  std::vector<Level> GetLevels();

  // Stores a fresh Game (level 1, first entrance).
  void InitGameData();
  // One level on; the caller stops at the last level.
  void IncreaseCurrentLevel();
  // The stored record of level `id`, or a new (id, 0) that is not added to the list.
  Level GetLevelById(int id);
  int GetLevelStars(int id);
  // Sets the stars of `level.Id` (higher or lower), adding the level when it is new. Keeping
  // the best result is the caller's rule.
  void UpdateLevelInLevelList(const Level& level);
  // Appends `amount` unwon levels numbered after the entries of `levelsList` and stores it.
  void AddLevelsToLevelsList(int amount, LevelsList levelsList);
  // Removes every stored value, tokens and the last good copy included. The remembered fields
  // stay as they are until the next start, so the next write of a record stores the
  // remembered one again. A failure or a crash part-way leaves the old progress or none: a
  // clearing that did not finish is finished by the next start or the next call.
  void ClearProgress();

 private:
  Game GetGameData();
  void SetGameData(const Game& game);
  LevelsList GetLevelsList();
  // What GetLevelsList returns, without the copy.
  const LevelsList& CurrentLevelsList();
  void SetLevelsList(const LevelsList& levelsList);
  // The stored value of `key`, moved aside to a backup key so it is kept but no longer read.
  void KeepUnreadable(const char* key) const;
  // True when `key` holds a value of its kind; a value of another kind is kept aside.
  bool StoredText(const char* key) const;
  bool StoredInt(const char* key) const;
  int StoredInt(int field, const char* key, int fallback) const;
  std::string Token(const std::string& field, const char* key);
  void SetToken(std::string& field, const char* key, const std::string& value);

  engine::KeyValueStore* _settings;
  engine::CredentialStore* _credentials;
  Warn _warn;

  std::optional<Game> _game;
  std::optional<LevelsList> _levelsList;
  // The stored "Levels" text parsed once per change of the store, not on every read: the
  // levels screen asks for every level in turn.
  std::optional<LevelsList> _parsedLevelsList;
  unsigned long long _parsedRevision = 0;
  std::string _userId;
  std::string _accessToken;
  std::string _refreshToken;
  std::string _advertisingId;
  int _sound = -1;
  int _music = -1;
  int _interstitialSuccessCounter = -1;
  int _isRateModalShown = -1;
  int _isBallStopHintShown = -1;
};

}  // namespace salvo
