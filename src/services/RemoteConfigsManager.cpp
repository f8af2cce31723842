/*
 * Copies the remote values into fields and bounds a number when a caller asks for it. The fields
 * are ints while the service gives 64-bit numbers, so SetupRemoteValues also remembers the ones
 * that do not fit, and Bounded compares those full numbers with the range. The fields change only
 * when SetupRemoteValues runs again.
 */
#include "services/RemoteConfigsManager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Diagnostics.h"
#include "util/Logger.h"

namespace salvo {

void RemoteConfigsManager::SetupRemoteValues() {
  RemoteServiceManager* remote = _remoteServiceManager.Get();
  if (!remote) {
    Logger::Log("Remote config: no RemoteServiceManager to read the values from");
    return;
  }
  // New values: each key may be reported again.
  _boundedKeys.clear();
  // These belong to the last reading; left in place, they could be matched with new values.
  _wideValues.clear();
  // The reading order is part of the contract with the service; keep it.
  auto readInt = [this, remote](const char* key) {
    const std::int64_t value = remote->GetRemoteConfigLongValue(key);
    if (value < INT32_MIN || value > INT32_MAX) _wideValues.emplace_back(key, value);
    return Truncate(value);
  };
  auto readBool = [remote](const char* key) { return remote->GetRemoteConfigBooleanValue(key); };
  _rateModalLevel = readInt(RATE_MODAL_LEVEL_KEY);
  _firstStartVariant = readInt(FIRST_START_VARIANT_KEY);
  _moveUpBottomPercent = readInt(MOVE_UP_BOTTOM_PERCENT_KEY);
  _moveDownBottomNumber = readInt(MOVE_DOWN_BOTTOM_NUMBER_KEY);
  _firstLevelBricksVariant = readInt(FIRST_LEVEL_BRICKS_VARIANT_KEY);
  _firstLevelMoveUpBottomPercent = readInt(FIRST_LEVEL_MOVE_UP_BOTTOM_PERCENT_KEY);
  _lvlCountWithoutInterstitial = readInt(LVL_COUNT_WITHOUT_INTERSTITIAL_KEY);
  _isAbilitiesButtons = readBool(IS_ABILITIES_BUTTONS_KEY);
  _isMillsLevel2 = readBool(IS_MILLS_LEVEL_2_KEY);
  _isNewLevels = readBool(IS_NEW_LEVELS_KEY);
  _isNewLevels10_21 = readBool(IS_NEW_LEVELS_10_21_KEY);
  _isNewGameDesign = readBool(IS_NEW_GAME_DESIGN_KEY);
  _isSmallAimAnimation = readBool(IS_SMALL_AIM_ANIMATION_KEY);
  _isStopBallsAnimation = readBool(IS_STOP_BALLS_ANIMATION_KEY);
  _isNewSpeedUpAnimation = readBool(IS_NEW_SPEED_UP_ANIMATION_KEY);
  _isNewIconCloseWinScreen = readBool(IS_NEW_ICON_CLOSE_WIN_SCREEN_KEY);
}

std::int64_t RemoteConfigsManager::Full(const char* key, int value) const {
  // Both the key and the cut value must match, so a value other than the one read is taken as it
  // stands.
  for (const auto& [wideKey, wide] : _wideValues)
    if (wideKey == key && Truncate(wide) == value) return wide;
  return value;
}

int RemoteConfigsManager::Bounded(const char* key, int value, int min, int max) const {
  // A reversed range shrinks to its lower end: 3..1 becomes 3..3.
  if (max < min) max = min;
  const std::int64_t full = Full(key, value);
  // The full number picks the end. If 4294967301 was cut to 5, a range of 0..10 gives 10, although
  // 5 alone would pass.
  return Bounded(key, value, min, max, full < min ? min : full > max ? max : value);
}

int RemoteConfigsManager::Bounded(const char* key, int value, int min, int max, int outside) const {
  const std::int64_t full = Full(key, value);
  if (full >= min && full <= max) return value;
  // One line per key until the next SetupRemoteValues; the replacement is returned each time,
  // without a range check of its own.
  if (std::find(_boundedKeys.begin(), _boundedKeys.end(), key) == _boundedKeys.end()) {
    _boundedKeys.emplace_back(key);
    engine::Diagnostics::Warn("salvo: remote value " + std::string(key) + " is outside " +
                              std::to_string(min) + ".." + std::to_string(max) + "; " +
                              std::to_string(outside) + " is used");
  }
  return outside;
}

}  // namespace salvo
