#include "presentation/VideoView.h"

#include <functional>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "presentation/SpriteLookup.h"

namespace salvo::background {

void VideoView::Play() {
  if (_clip.empty()) return;  // nothing to prepare
  _playing = true;
  _paused = false;
}

void VideoView::Setup(const std::string& clip, bool isLooping, float targetCameraAlpha) {
  _isLooping = isLooping;
  SetAlpha(0.0f);
  SetClip(clip);
  _fade.Kill();
  engine::Ref<VideoView> self(this);
  _fade = engine()
              .tweens
              .Value(0.0f, targetCameraAlpha, FADE_TIME,
                     [self](float a) {
                       if (self) self->SetAlpha(a);
                     })
              .SetLink(*this)
              .SetUnscaled();
}

void VideoView::FadeOut() {
  _fade.Kill();
  engine::Ref<VideoView> self(this);
  _fade = engine()
              .tweens
              .Value(_targetCameraAlpha, 1.0f, FADE_TIME,
                     [self](float a) {
                       if (self) self->SetAlpha(a);
                     })
              .SetLink(*this)
              .SetUnscaled();
}

void VideoView::SetFrame(int frame) {
  if (frame <= 0) frame += CLIP_FRAMES;
  _frame = frame < 0 ? 0 : (frame > CLIP_FRAMES ? CLIP_FRAMES : frame);
  _frameTime = 0.0f;
}

void VideoView::SetClip(const std::string& clip) {
  _clip = clip;
  _playing = false;
  _frame = 0;
  _frameTime = 0.0f;
  if (engine::SpriteRenderer* renderer = _renderer.Get()) {
    const engine::Sprite* still =
        clip.empty() ? nullptr : SpriteLookup::Find(engine().graphics, clip);
    renderer->SetSprite(still);
    if (!still) {
      size_t h = std::hash<std::string>{}(clip);
      renderer->SetColor({0.1f + static_cast<float>(h & 0x7f) / 255.0f,
                          0.1f + static_cast<float>((h >> 8) & 0x7f) / 255.0f,
                          0.2f + static_cast<float>((h >> 16) & 0x7f) / 255.0f,
                          _targetCameraAlpha});
    }
  }
}

void VideoView::Update() {
  if (!_playing || _paused) return;
  _frameTime += engine().time.UnscaledDeltaTime();
  while (_frameTime >= 1.0f / FRAMES_PER_SECOND && _playing) {
    _frameTime -= 1.0f / FRAMES_PER_SECOND;
    if (++_frame < CLIP_FRAMES) continue;
    if (_isLooping) {
      _frame = 0;
    } else {
      _frame = CLIP_FRAMES;
      _playing = false;
    }
    _loopPointReached(this);
  }
}

void VideoView::SetAlpha(float alpha) {
  _targetCameraAlpha = alpha;
  if (engine::SpriteRenderer* renderer = _renderer.Get()) renderer->SetAlpha(alpha);
}

}  // namespace salvo::background
