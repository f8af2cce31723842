#pragma once

#include <memory>

#include "engine/render/PixelImage.h"
#include "engine/ui/Graphic.h"

namespace salvo {

// A CPU picture in a UI element: an ad creative read from a file, or the frame a video player
// shows. The picture keeps its aspect: it fits inside the rect (CONTAIN) or fills it, cut at
// the sides (COVER).
class AdPicture : public engine::Graphic {
 public:
  enum class Fit { CONTAIN, COVER };

  void SetPicture(std::shared_ptr<const engine::PixelImage> picture) {
    _owned = std::move(picture);
    _picture = _owned.get();
  }
  // A picture someone else owns and keeps alive (a video player's frame).
  void SetPicture(const engine::PixelImage* picture) {
    _owned.reset();
    _picture = picture;
  }
  const engine::PixelImage* Picture() const { return _picture; }
  void SetFit(Fit fit) { _fit = fit; }

  void Draw(engine::UiDrawContext& ctx) override;

 private:
  std::shared_ptr<const engine::PixelImage> _owned;
  const engine::PixelImage* _picture = nullptr;
  Fit _fit = Fit::CONTAIN;
};

}  // namespace salvo
