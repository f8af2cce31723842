#pragma once

#include "content/Configs.h"
#include "flow/AutoPlayer.h"
#include "scenes/GameSceneBuilder.h"

namespace salvo {

// What the built-in player is given of a built game scene: the parts a player sees and taps.
inline AutoPlayer::Scene AutoPlayerSurface(const GameSceneBuilder::GameScene& game,
                                           const Configs& configs) {
  return {game.context,
          game.views,
          game.bricks,
          game.field.ballSpawner,
          game.field.touchZoneController,
          game.field.camera,
          game.storage,
          game.abilities,
          game.mover,
          game.field.sceneEnd,
          game.field.sceneEndCommon,
          &configs,
          game.ads};
}

}  // namespace salvo
