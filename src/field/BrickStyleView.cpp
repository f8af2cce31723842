#include "field/BrickStyleView.h"

#include "util/Logger.h"

namespace salvo {

int BrickStyleView::StyleIndex(int currentToughness) {
  // Bands of ten, in the order the table was authored in.
  static constexpr int kIndexByBand[STYLES_COUNT] = {11, 4, 2, 8, 6,  12, 0, 1,
                                                     3,  5, 7, 9, 10, 13, 14};
  int band = currentToughness < 10 ? 0 : currentToughness / 10;
  if (band > STYLES_COUNT - 1) band = STYLES_COUNT - 1;
  return kIndexByBand[band];
}

engine::Result<void> BrickStyleView::CheckStyleCount(size_t count) {
  if (count == 1 || count >= static_cast<size_t>(STYLES_COUNT)) return {};
  return engine::Error{"", "",
                       "a brick style table holds exactly 1 or at least " +
                           std::to_string(STYLES_COUNT) + " styles, not " + std::to_string(count)};
}

const BrickStyleData& BrickStyleView::GetBrickStyle(int currentToughness) const {
  if (_brickStyle.size() == 1) return _brickStyle.front();
  auto index = static_cast<size_t>(StyleIndex(currentToughness));
  if (index < _brickStyle.size()) return _brickStyle[index];
  // A short table is a content error reported at start-up; never read past it.
  Logger::Log("BrickStyleView: style table too short");
  static const BrickStyleData kFallback{};
  return _brickStyle.empty() ? kFallback : _brickStyle.back();
}

}  // namespace salvo
