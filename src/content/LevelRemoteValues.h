#pragma once

namespace salvo {

// The three remote values the level catalogue depends on. The game scene hands the catalogue
// an adapter over RemoteConfigsManager; tests hand it fixed values.
class LevelRemoteValues {
 public:
  virtual ~LevelRemoteValues() = default;

  // The optional block of hand-made levels (layouts 9 to 23) is part of the game.
  virtual bool IsNewLevels() const = 0;
  // Player levels 9 to 21 play variant 1 of their layouts (ids 24 to 36).
  virtual bool IsNewLevels10_21() const = 0;
  // Variant number of level 1's layout; 0 or less plays the main layout.
  virtual int FirstLevelBricksVariant() const = 0;
};

}  // namespace salvo
