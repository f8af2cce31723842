#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "services/RemoteServiceManager.h"

namespace salvo {

// The remote values of this run, copied once from the service when the game scene has loaded;
// every other component asks here.
class RemoteConfigsManager : public engine::Component {
 public:
  static constexpr const char* RATE_MODAL_LEVEL_KEY = "rate_modal_after_first_step";
  static constexpr const char* FIRST_START_VARIANT_KEY = "first_start_variant";
  static constexpr const char* MOVE_UP_BOTTOM_PERCENT_KEY = "move_up_bottom_percent";
  static constexpr const char* MOVE_DOWN_BOTTOM_NUMBER_KEY = "move_down_bottom_number";
  static constexpr const char* FIRST_LEVEL_BRICKS_VARIANT_KEY = "first_level_bricks_variant";
  static constexpr const char* FIRST_LEVEL_MOVE_UP_BOTTOM_PERCENT_KEY =
      "first_level_move_up_bottom_percent";
  static constexpr const char* LVL_COUNT_WITHOUT_INTERSTITIAL_KEY =
      "lvl_count_without_interstitial";
  static constexpr const char* IS_ABILITIES_BUTTONS_KEY = "is_abilities_buttons";
  static constexpr const char* IS_MILLS_LEVEL_2_KEY = "is_mills_level_2";
  static constexpr const char* IS_NEW_LEVELS_KEY = "is_new_levels";
  static constexpr const char* IS_NEW_LEVELS_10_21_KEY = "is_new_levels_10_21";
  static constexpr const char* IS_NEW_GAME_DESIGN_KEY = "is_new_game_design";
  static constexpr const char* IS_SMALL_AIM_ANIMATION_KEY = "is_small_aim_animation";
  static constexpr const char* IS_STOP_BALLS_ANIMATION_KEY = "is_stop_balls_animation";
  static constexpr const char* IS_NEW_SPEED_UP_ANIMATION_KEY = "is_new_speed_up_animation";
  static constexpr const char* IS_NEW_ICON_CLOSE_WIN_SCREEN_KEY = "is_new_icon_close_win_screen";

  // Layout variants of level 1 are numbered from 1; no variant table holds anywhere near this
  // many.
  static constexpr int FIRST_LEVEL_BRICKS_VARIANT_MAX = 100;

  // Scene wiring: the manager the values are read through.
  void SetRemoteServiceManager(RemoteServiceManager* remoteServiceManager) {
    _remoteServiceManager = remoteServiceManager;
  }

  // Reads all sixteen keys (integers first, then switches) and overwrites every field.
  void SetupRemoteValues();

  int RateModalLevel() const { return _rateModalLevel; }
  int FirstStartVariant() const { return _firstStartVariant; }
  int MoveUpBottomPercent() const { return _moveUpBottomPercent; }
  int MoveDownBottomNumber() const { return _moveDownBottomNumber; }
  int FirstLevelBricksVariant() const { return _firstLevelBricksVariant; }
  int FirstLevelMoveUpBottomPercent() const { return _firstLevelMoveUpBottomPercent; }
  int LvlCountWithoutInterstitial() const { return _lvlCountWithoutInterstitial; }
  bool IsNewGameDesign() const { return _isNewGameDesign; }
  bool IsStopBallsAnimation() const { return _isStopBallsAnimation; }
  bool IsSmallAimAnimation() const { return _isSmallAimAnimation; }
  bool IsNewLevels() const { return _isNewLevels; }
  bool IsNewLevels10_21() const { return _isNewLevels10_21; }
  bool IsMillsLevel2() const { return _isMillsLevel2; }
  bool IsAbilitiesButtons() const { return _isAbilitiesButtons; }
  bool IsNewSpeedUpAnimation() const { return _isNewSpeedUpAnimation; }
  bool IsNewIconCloseWinScreen() const { return _isNewIconCloseWinScreen; }

  // The service hands out 64-bit integers; the game keeps their low 32 bits.
  static int Truncate(std::int64_t value) {
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
  }

  // `value`, read from the remote key `key`, brought into [min, max]: the range that its use
  // can play. The first time a key is found outside its range, one line through engine::Diagnostics
  // names the key and the range (not the value). A key whose remote number did not fit in 32
  // bits is judged by that number, not by the low bits kept (4294967321 is no 25).
  int Bounded(const char* key, int value, int min, int max) const;
  // The same for a number that picks a choice: a value outside [min, max] is read as
  // `outside`, told the same way.
  int Bounded(const char* key, int value, int min, int max, int outside) const;

 private:
  engine::Ref<RemoteServiceManager> _remoteServiceManager;
  int _firstLevelMoveUpBottomPercent = 0;
  int _moveUpBottomPercent = 0;
  int _moveDownBottomNumber = 0;
  int _rateModalLevel = 0;
  int _firstStartVariant = 0;
  int _firstLevelBricksVariant = 0;
  int _lvlCountWithoutInterstitial = 0;
  bool _isNewLevels = false;
  bool _isNewLevels10_21 = false;
  bool _isNewGameDesign = false;
  bool _isStopBallsAnimation = false;
  bool _isSmallAimAnimation = false;
  bool _isMillsLevel2 = false;
  bool _isAbilitiesButtons = false;
  bool _isNewSpeedUpAnimation = false;
  bool _isNewIconCloseWinScreen = false;
  // Keys already reported as out of range.
  mutable std::vector<std::string> _boundedKeys;
  // The int keys whose remote number did not fit in 32 bits, with that number.
  std::vector<std::pair<std::string, std::int64_t>> _wideValues;
  // The remote number behind `value` of `key`: the wide one when `value` is its low bits.
  std::int64_t Full(const char* key, int value) const;
};

}  // namespace salvo
