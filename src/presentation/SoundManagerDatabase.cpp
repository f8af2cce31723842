/*
 * Loads one item per row of FILES and finds items by linear search. An item is kept even when its
 * clip failed, so callers check both.
 */
#include "presentation/SoundManagerDatabase.h"

namespace salvo {

SoundManagerDatabase SoundManagerDatabase::Load(const std::filesystem::path& assetFolder) {
  std::vector<SoundItem> items;
  for (const Entry& e : FILES)
    items.push_back({e.sound, engine::AudioClip::Load(assetFolder / e.file)});
  return SoundManagerDatabase(std::move(items));
}

const SoundItem* SoundManagerDatabase::GetByType(ESound sound) const {
  for (const SoundItem& item : _soundItems)
    if (item.SoundType == sound) return &item;
  return nullptr;
}

}  // namespace salvo
