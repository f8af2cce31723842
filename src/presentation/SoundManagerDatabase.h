#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "presentation/SoundItem.h"

namespace salvo {

// The game's sounds by ESound. HIT_2 has no clip: the game never asks for it.
class SoundManagerDatabase {
 public:
  struct Entry {
    ESound sound;
    std::string_view file;  // under the asset folder
  };
  static constexpr Entry FILES[] = {
      {ESound::HIT_1, "audio/hit.wav"},
      {ESound::MAIN_BACKGROUND, "audio/menu_music.wav"},
      {ESound::GAME_BACKGROUND_1, "audio/level_music.wav"},
  };

  SoundManagerDatabase() = default;
  explicit SoundManagerDatabase(std::vector<SoundItem> items) : _soundItems(std::move(items)) {}

  // Reads FILES from `assetFolder`. A clip that cannot be read is reported (once, by
  // AudioClip::Load) and its item plays nothing.
  static SoundManagerDatabase Load(const std::filesystem::path& assetFolder);

  // The first item of that type; null when there is none.
  const SoundItem* GetByType(ESound sound) const;
  const std::vector<SoundItem>& SoundItems() const { return _soundItems; }

 private:
  std::vector<SoundItem> _soundItems;
};

}  // namespace salvo
