#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "model/ESound.h"

namespace salvo {

// One sound of the game: which it is and its clip (empty when the file could not be read).
struct SoundItem {
  ESound SoundType = ESound::HIT_1;
  std::shared_ptr<const engine::AudioClip> AudioClip;
};

}  // namespace salvo
