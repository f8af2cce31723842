#pragma once

#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/scene/Component.h"
#include "field/BrickStyleData.h"
#include "field/TintedSprite.h"

namespace salvo {

// The style table of a brick: fifteen looks banded by number (or a single look for all).
class BrickStyleView : public engine::Component {
 public:
  // A table needs exactly one style or at least this many.
  static constexpr int STYLES_COUNT = 15;

  void SetBrickStyle(std::vector<BrickStyleData> styles) { _brickStyle = std::move(styles); }
  const std::vector<BrickStyleData>& BrickStyle() const { return _brickStyle; }
  void SetWhiteSprite(TintedSprite sprite) { _whiteSprite = sprite; }
  const TintedSprite& WhiteSprite() const { return _whiteSprite; }

  const BrickStyleData& GetBrickStyle(int currentToughness) const;

  // Index into a full table for a number (the list order is not the band order).
  static int StyleIndex(int currentToughness);
  // Fine, or why a table of `count` styles is unusable.
  static engine::Result<void> CheckStyleCount(size_t count);

 private:
  std::vector<BrickStyleData> _brickStyle;
  TintedSprite _whiteSprite;
};

}  // namespace salvo
