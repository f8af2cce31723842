// Remote values as fetched from the address (and kept in the cache file): any body either
// becomes the active values or is refused with the earlier ones kept; every key the game asks
// for then reads as a number or a switch. A single value's text is converted on its own too.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzInput.h"
#include "services/RemoteConfigService.h"
#include "services/RemoteConfigsManager.h"
#include "services/RemoteValue.h"

namespace {

using M = salvo::RemoteConfigsManager;
constexpr const char* LONG_KEYS[] = {M::RATE_MODAL_LEVEL_KEY,
                                     M::FIRST_START_VARIANT_KEY,
                                     M::MOVE_UP_BOTTOM_PERCENT_KEY,
                                     M::MOVE_DOWN_BOTTOM_NUMBER_KEY,
                                     M::FIRST_LEVEL_BRICKS_VARIANT_KEY,
                                     M::FIRST_LEVEL_MOVE_UP_BOTTOM_PERCENT_KEY,
                                     M::LVL_COUNT_WITHOUT_INTERSTITIAL_KEY};
constexpr const char* BOOLEAN_KEYS[] = {M::IS_ABILITIES_BUTTONS_KEY,
                                        M::IS_MILLS_LEVEL_2_KEY,
                                        M::IS_NEW_LEVELS_KEY,
                                        M::IS_NEW_LEVELS_10_21_KEY,
                                        M::IS_NEW_GAME_DESIGN_KEY,
                                        M::IS_SMALL_AIM_ANIMATION_KEY,
                                        M::IS_STOP_BALLS_ANIMATION_KEY,
                                        M::IS_NEW_SPEED_UP_ANIMATION_KEY,
                                        M::IS_NEW_ICON_CLOSE_WIN_SCREEN_KEY};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(salvo::fuzz::Text(data, size));
  const salvo::fuzz::Scratch& scratch = salvo::fuzz::ScratchFolder();

  salvo::RemoteConfigService::Options options;
  options.fetchUrl = "fuzz://remote";
  options.cacheFile = scratch.Dir() / "remote_cache.json";
  options.fetcher = [&body](const std::string&, salvo::RemoteConfigService::FetchDone done) {
    done(true, body);
  };
  options.warn = [](std::string_view) {};
  bool activated = false;
  {
    salvo::RemoteConfigService service(options);
    service.Fetch(
        0, [&service, &activated](bool) { service.Activate([&activated] { activated = true; }); });
    service.DispatchCompletions();
    service.DispatchCompletions();
    salvo::fuzz::Check(activated);
    for (const char* key : LONG_KEYS)
      M::Truncate(service.GetLongValue(key));
    for (const char* key : BOOLEAN_KEYS)
      service.GetBooleanValue(key);
  }
  // The next start reads the cache the fetch left, whatever it holds.
  {
    options.fetchUrl.clear();
    salvo::RemoteConfigService restarted(options);
    for (const char* key : LONG_KEYS)
      restarted.GetLongValue(key);
  }

  const salvo::RemoteValue text = salvo::RemoteValue::Text(body);
  text.AsLong();
  text.AsBoolean();
  return 0;
}
