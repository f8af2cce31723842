#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "presentation/ImageView.h"
#include "presentation/VideoView.h"

namespace salvo {

// The three background players: the level picture, the level video and the win video.
class BackgroundView : public engine::Component {
 public:
  background::VideoView* LevelVideo() const { return _levelVideo.Get(); }
  background::VideoView* WinVideo() const { return _winVideo.Get(); }
  salvo::ImageView* ImageBackground() const { return _imageBackground.Get(); }

  // Scene set-up.
  void Setup(background::VideoView* levelVideo, background::VideoView* winVideo,
             salvo::ImageView* imageBackground) {
    _levelVideo = levelVideo;
    _winVideo = winVideo;
    _imageBackground = imageBackground;
  }

 private:
  engine::Ref<background::VideoView> _levelVideo;
  engine::Ref<background::VideoView> _winVideo;
  engine::Ref<salvo::ImageView> _imageBackground;
};

}  // namespace salvo
