#include "progress/StorageController.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/Diagnostics.h"
#include "engine/platform/CredentialStore.h"
#include "engine/platform/KeyValueStore.h"
#include "progress/ProgressJson.h"

namespace salvo {

StorageController::StorageController(engine::KeyValueStore& settings,
                                     engine::CredentialStore& credentials, Warn warn)
    : _settings(&settings), _credentials(&credentials), _warn(std::move(warn)) {
  if (_settings->HasKey(CLEARING_PROGRESS_KEY)) ClearProgress();
}

// --- the Game record -------------------------------------------------------------------------

Game StorageController::GetGameData() {
  if (_game) return *_game;
  if (!StoredText(GAME_KEY)) return Game(START_LEVEL, IS_FIRST_ENTRANCE);
  std::string text = _settings->GetString(GAME_KEY);
  if (text.empty()) return Game(START_LEVEL, IS_FIRST_ENTRANCE);
  if (std::optional<Game> game = ProgressJson::ReadGame(text)) return *game;
  KeepUnreadable(GAME_KEY);
  return Game(START_LEVEL, IS_FIRST_ENTRANCE);
}

void StorageController::SetGameData(const Game& game) {
  _game = game;
  _settings->SetString(GAME_KEY, ProgressJson::Write(game));
}

int StorageController::CurrentLevel() {
  return GetGameData().CurrentLevel;
}

void StorageController::SetCurrentLevel(int value) {
  Game game = GetGameData();
  game.CurrentLevel = value;
  SetGameData(game);
}

bool StorageController::IsFirstEntrance() {
  return GetGameData().IsFirstEntrance;
}

void StorageController::SetIsFirstEntrance(bool value) {
  Game game = GetGameData();
  game.IsFirstEntrance = value;
  SetGameData(game);
}

void StorageController::InitGameData() {
  SetGameData(Game(START_LEVEL, IS_FIRST_ENTRANCE));
}

void StorageController::IncreaseCurrentLevel() {
  int level = GetGameData().CurrentLevel;
  SetCurrentLevel(level == INT_MAX ? level : level + 1);
  // A level was finished: a moment worth going back to if the store is ever damaged.
  _settings->Backup();
}

// --- the levels list -------------------------------------------------------------------------

LevelsList StorageController::GetLevelsList() {
  return CurrentLevelsList();
}

const LevelsList& StorageController::CurrentLevelsList() {
  if (_levelsList) return *_levelsList;
  if (_parsedLevelsList && _parsedRevision == _settings->Revision()) return *_parsedLevelsList;
  std::optional<LevelsList> list;
  if (StoredText(LEVELS_KEY)) {
    std::string text = _settings->GetString(LEVELS_KEY);
    if (!text.empty()) {
      list = ProgressJson::ReadLevelsList(text);
      if (!list) KeepUnreadable(LEVELS_KEY);
    }
  }
  _parsedLevelsList = list ? std::move(*list) : LevelsList();
  _parsedRevision = _settings->Revision();
  return *_parsedLevelsList;
}

void StorageController::SetLevelsList(const LevelsList& levelsList) {
  _levelsList = levelsList;
  _settings->SetString(LEVELS_KEY, ProgressJson::Write(levelsList));
}

int StorageController::Stars() {
  std::int64_t sum = 0;
  for (const Level& level : CurrentLevelsList().Levels)
    sum += level.Stars;
  return static_cast<int>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum);
}

std::vector<Level> StorageController::GetLevels() {
  return CurrentLevelsList().Levels;
}

Level StorageController::GetLevelById(int id) {
  // The whole list is searched: levels are not always won in order (the developer screen
  // can move the current level), and a won level must never read as unwon, or its stars
  // would be overwritten by a worse result.
  for (const Level& level : CurrentLevelsList().Levels) {
    if (level.Id == id) return level;
  }
  return Level(id, 0);
}

int StorageController::GetLevelStars(int id) {
  return GetLevelById(id).Stars;
}

void StorageController::UpdateLevelInLevelList(const Level& level) {
  LevelsList list = GetLevelsList();
  auto entry = std::find_if(list.Levels.begin(), list.Levels.end(),
                            [&](const Level& stored) { return stored.Id == level.Id; });
  if (entry != list.Levels.end())
    entry->Stars = level.Stars;
  else
    list.Levels.emplace_back(level.Id, level.Stars);
  SetLevelsList(list);
  _settings->Backup();  // a finished level's result
}

void StorageController::AddLevelsToLevelsList(int amount, LevelsList levelsList) {
  int n = static_cast<int>(levelsList.Levels.size());
  for (int i = 1; i <= amount; ++i)
    levelsList.Levels.emplace_back(n + i, 0);
  SetLevelsList(levelsList);
}

bool StorageController::StoredText(const char* key) const {
  if (!_settings->HasKey(key)) return false;
  if (_settings->HasString(key)) return true;
  KeepUnreadable(key);
  return false;
}

bool StorageController::StoredInt(const char* key) const {
  if (!_settings->HasKey(key)) return false;
  if (_settings->HasInt(key)) return true;
  KeepUnreadable(key);
  return false;
}

void StorageController::KeepUnreadable(const char* key) const {
  std::string backup;
  for (int n = 1;; ++n) {
    backup = std::string(key) + ".corrupt." + std::to_string(n);
    if (!_settings->HasKey(backup)) break;
  }
  // One change in the store, with the value as it was stored, whatever its kind.
  _settings->MoveKey(key, backup);
  // Names only, never the value: it may be a secret.
  std::string file = _settings->File().empty() ? "(in memory)" : _settings->File().string();
  std::string line = "stored \"" + std::string(key) + "\" in " + file +
                     " could not be read; kept it as \"" + backup +
                     "\" and started from the defaults";
  if (_warn) {
    _warn(line);
  } else {
    // The programs' sink writes it to standard error and to the log.
    engine::Diagnostics::Warn("salvo: " + line);
  }
}

// --- plain values ----------------------------------------------------------------------------

int StorageController::StoredInt(int field, const char* key, int fallback) const {
  if (field != -1) return field;
  return StoredInt(key) ? _settings->GetInt(key, fallback) : fallback;
}

int StorageController::Sound() const {
  return StoredInt(_sound, SOUND_KEY, 1);
}

void StorageController::SetSound(int value) {
  _sound = value;
  _settings->SetInt(SOUND_KEY, value);
}

int StorageController::Music() const {
  return StoredInt(_music, MUSIC_KEY, 1);
}

void StorageController::SetMusic(int value) {
  _music = value;
  _settings->SetInt(MUSIC_KEY, value);
}

int StorageController::InterstitialSuccessCounter() const {
  return StoredInt(_interstitialSuccessCounter, INTERSTITIAL_SUCCESS_COUNTER_KEY, 0);
}

void StorageController::SetInterstitialSuccessCounter(int value) {
  _interstitialSuccessCounter = value;
  _settings->SetInt(INTERSTITIAL_SUCCESS_COUNTER_KEY, value);
}

bool StorageController::IsRateModalShown() const {
  return StoredInt(_isRateModalShown, IS_RATE_MODAL_SHOWN_KEY, 0) == 1;
}

void StorageController::SetIsRateModalShown(bool value) {
  _isRateModalShown = value ? 1 : 0;
  _settings->SetInt(IS_RATE_MODAL_SHOWN_KEY, _isRateModalShown);
}

bool StorageController::IsBallStopHintShown() const {
  return StoredInt(_isBallStopHintShown, IS_BALLS_STOP_HINT_SHOWN_KEY, 0) == 1;
}

void StorageController::SetIsBallStopHintShown(bool value) {
  _isBallStopHintShown = value ? 1 : 0;
  _settings->SetInt(IS_BALLS_STOP_HINT_SHOWN_KEY, _isBallStopHintShown);
}

std::string StorageController::UserId() const {
  if (!_userId.empty()) return _userId;
  return StoredText(USER_ID_KEY) ? _settings->GetString(USER_ID_KEY) : std::string();
}

void StorageController::SetUserId(const std::string& value) {
  _userId = value;
  _settings->SetString(USER_ID_KEY, value);
}

// --- tokens ----------------------------------------------------------------------------------

std::string StorageController::Token(const std::string& field, const char* key) {
  if (!field.empty()) return field;
  std::string value = _credentials->GetString(key);
  if (!value.empty()) return value;
  // Earlier versions kept the tokens in the plain settings: move them over, and drop the
  // plain copy only once the credential store really holds it.
  if (!StoredText(key)) return {};
  value = _settings->GetString(key);
  if (value.empty()) return value;
  _credentials->SetString(key, value);
  if (!_credentials->Failed()) _settings->DeleteKey(key);
  return value;
}

void StorageController::SetToken(std::string& field, const char* key, const std::string& value) {
  field = value;
  _credentials->SetString(key, value);
  // A stale plain copy from an earlier version is no longer needed and is a secret in clear.
  if (_settings->HasKey(key)) _settings->DeleteKey(key);
}

std::string StorageController::AccessToken() {
  return Token(_accessToken, ACCESS_TOKEN_KEY);
}

void StorageController::SetAccessToken(const std::string& value) {
  SetToken(_accessToken, ACCESS_TOKEN_KEY, value);
}

std::string StorageController::RefreshToken() {
  return Token(_refreshToken, REFRESH_TOKEN_KEY);
}

void StorageController::SetRefreshToken(const std::string& value) {
  SetToken(_refreshToken, REFRESH_TOKEN_KEY, value);
}

std::string StorageController::AdvertisingId() {
  if (_advertisingId.empty()) _advertisingId = _credentials->GetString(ADVERTISING_ID_KEY);
  return _advertisingId;
}

void StorageController::SetAdvertisingId(const std::string& value) {
  _advertisingId = value;
  _credentials->SetString(ADVERTISING_ID_KEY, value);
}

std::string StorageController::PushToken() const {
  return _credentials->GetString(PUSH_TOKEN_KEY);
}

void StorageController::SetPushToken(const std::string& value) {
  _credentials->SetString(PUSH_TOKEN_KEY, value);
}

// --- clearing --------------------------------------------------------------------------------

void StorageController::ClearProgress() {
  // The mark goes first: from then on a run cut short finishes the clearing when it next
  // starts, so the stores hold the old progress or none, never a part of it. A mark that
  // cannot be stored clears nothing.
  _settings->SetInt(CLEARING_PROGRESS_KEY, 1);
  if (_settings->Failed()) return;
  _credentials->DeleteAll();
  if (_credentials->Failed()) return;  // the mark stays: the next start or confirm goes on
  // The last good copy, then the values and the mark in one transaction. A copy that stays
  // would bring the old values back: the mark is set again for the next start or call.
  if (!_settings->DeleteAll() && !_settings->Failed()) _settings->SetInt(CLEARING_PROGRESS_KEY, 1);
}

}  // namespace salvo
