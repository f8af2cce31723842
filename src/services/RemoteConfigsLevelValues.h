#pragma once

#include "content/LevelRemoteValues.h"
#include "services/RemoteConfigsManager.h"

namespace salvo {

// The catalogue's three remote values, read live from the scene's RemoteConfigsManager (which
// must outlive this adapter).
class RemoteConfigsLevelValues : public LevelRemoteValues {
 public:
  explicit RemoteConfigsLevelValues(const RemoteConfigsManager& remoteConfigsManager)
      : remote_(remoteConfigsManager) {}

  bool IsNewLevels() const override { return remote_.IsNewLevels(); }
  bool IsNewLevels10_21() const override { return remote_.IsNewLevels10_21(); }
  // Past the variants of level 1 the catalogue plays its main layout.
  int FirstLevelBricksVariant() const override {
    return remote_.Bounded(RemoteConfigsManager::FIRST_LEVEL_BRICKS_VARIANT_KEY,
                           remote_.FirstLevelBricksVariant(), 0,
                           RemoteConfigsManager::FIRST_LEVEL_BRICKS_VARIANT_MAX);
  }

 private:
  const RemoteConfigsManager& remote_;
};

}  // namespace salvo
