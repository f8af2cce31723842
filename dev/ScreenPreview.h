#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/LevelConst.h"
#include "model/EView.h"
#include "scenes/GameSceneBuilder.h"

namespace engine {
class Engine;
}

namespace salvo {

class Configs;
class FieldModePlayer;

// Shows one screen with sample contents (`--screen NAME`), so its look can be checked in a
// window or in a headless screenshot without playing up to it.
class ScreenPreview {
 public:
  // main, game, pause, settings, start, video, loading, win, fail, levels, rate, developer,
  // debug; and the ads over the screen they come on: interstitial (over a level), rewarded
  // (the continue's video over the fail screen), banner (a top banner over a level).
  static std::optional<EView> Parse(std::string_view name);
  enum class Banner { NONE, TOP, BOTTOM };
  enum class Ad { NONE, INTERSTITIAL, REWARDED };
  struct Options {
    Banner banner = Banner::NONE;
    bool toast = false;  // the "Link copied" toast over the screen
    Ad ad = Ad::NONE;
  };
  // What a --screen name asks for besides its screen ("toast": the settings with the toast).
  static Options OptionsFor(std::string_view name);
  // The ad (and banner) a screen name asks for on top of its screen.
  static void ApplyName(std::string_view name, Options& options);
  static const char* Names();
  static std::vector<EView> Views();

  // The real game scene with a sample player (level 12 reached, stars on the levels before
  // it), which `Show` then opens a screen on. `resources` must outlive the scene; its stores
  // are set here (in memory).
  struct InGame {
    GameSceneBuilder::GameScene game;
    FieldModePlayer* player = nullptr;
    Options options;
  };
  static InGame BuildInGame(engine::Engine& engine, GameSceneBuilder::Resources& resources,
                            const Options& options);
  // Once the scene has started: closes every screen and opens `view` (over the screen it
  // belongs on) with its sample contents. The game screen plays level 12 and holds an aim;
  // the continue overlay stands over a win video.
  static void Show(engine::Engine& engine, InGame& scene, EView view);
  // Builds the game scene and shows `view` once it has started (`--screen NAME`).
  static void Build(engine::Engine& engine, EView view, GameSceneBuilder::Resources& resources,
                    const Options& options);

  // The screens alone in a scene of their own, without the field and the mediator, with
  // `view` open; the levels list shows `levels` (benchmarks).
  static void Build(engine::Engine& engine, EView view, const Configs& configs,
                    const std::vector<LevelConst>& levels = {});
};

}  // namespace salvo
