/*
 * Copies the service's values into plain fields in one pass and brings numbers into the range
 * their use can take. The getters hand out the fields as they were read, so a caller that needs
 * limits passes the value through Bounded itself. Until SetupRemoteValues has run with a service
 * manager set, the fields keep their zero and false defaults. Bounded fills the list of reported
 * keys and a new read empties it.
 */
#include "services/RemoteConfigsManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Diagnostics.h"
#include "util/Logger.h"

namespace salvo {

void RemoteConfigsManager::SetupRemoteValues() {
  RemoteServiceManager* remote = _remoteServiceManager.Get();
  // Returning here leaves the fields and the reported keys as they were.
  if (!remote) {
    Logger::Log("Remote config: no RemoteServiceManager to read the values from");
    return;
  }
  // New values: each key may be reported again.
  _boundedKeys.clear();
  // The reading order is part of the contract with the service; keep it.
  auto readInt = [remote](const char* key) {
    // Values past 32 bits wrap and do not saturate: 4294967301 becomes 5, and 2147483648 becomes
    // -2147483648.
    return Truncate(remote->GetRemoteConfigLongValue(key));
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

int RemoteConfigsManager::Bounded(const char* key, int value, int min, int max) const {
  // std::clamp is undefined when max is below min, so an inverted range shrinks to min alone: 5 in
  // 3..1 gives 3.
  if (max < min) max = min;
  return Bounded(key, value, min, max, std::clamp(value, min, max));
}

int RemoteConfigsManager::Bounded(const char* key, int value, int min, int max, int outside) const {
  // An inverted range holds nothing here, so any value gives `outside`, which is itself not
  // checked against the range.
  if (value >= min && value <= max) return value;
  // Compared as text, not by pointer, and by key alone: a second range for the same key stays
  // silent until the next read.
  if (std::find(_boundedKeys.begin(), _boundedKeys.end(), key) == _boundedKeys.end()) {
    _boundedKeys.emplace_back(key);
    engine::Diagnostics::Warn("salvo: remote value " + std::string(key) + " is outside " +
                              std::to_string(min) + ".." + std::to_string(max) + "; " +
                              std::to_string(outside) + " is used");
  }
  return outside;
}

}  // namespace salvo
