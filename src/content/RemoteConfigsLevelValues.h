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
  int FirstLevelBricksVariant() const override { return remote_.FirstLevelBricksVariant(); }

 private:
  const RemoteConfigsManager& remote_;
};

}  // namespace salvo
