#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace salvo::background {

// A background video player. The engine decodes no video on this platform, so a clip plays as
// a still of its own (the picture named after it, or a backdrop colour) for a fixed length of
// real time; frames, looping, pausing and the end-of-clip report behave as with a real player.
class VideoView : public engine::Component {
 public:
  static constexpr float FRAMES_PER_SECOND = 30.0f;
  static constexpr int CLIP_FRAMES = 90;  // every stand-in clip lasts three seconds
  static constexpr float FADE_TIME = 1.5f;

  // Filled by the game; handed to the player by SubscribeLoopPointReached.
  engine::Event<VideoView*> OnLoopPointReached;

  // Prepares the clip (at once here) and plays it.
  void Play();
  void Setup(const std::string& clip, bool isLooping, float targetCameraAlpha);
  void FadeOut();
  void Reset() { SetClip({}); }
  void Unpause() { _paused = false; }
  void Pause() { _paused = true; }
  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
  void SubscribeLoopPointReached() { _loopPointReached.CopyFrom(OnLoopPointReached); }
  void UnsubscribeLoopPointReached() { _loopPointReached.Clear(); }
  void SetFrame(int frame);
  void SetClip(const std::string& clip);

  // Scene set-up.
  void SetSpriteRenderer(engine::SpriteRenderer* renderer) { _renderer = renderer; }
  void SetLooping(bool looping) { _isLooping = looping; }

  const std::string& Clip() const { return _clip; }
  bool IsPlaying() const { return _playing && !_paused; }
  bool IsPaused() const { return _paused; }
  int Frame() const { return _frame; }
  float TargetCameraAlpha() const { return _targetCameraAlpha; }

  void Update() override;

 private:
  void SetAlpha(float alpha);

  engine::Ref<engine::SpriteRenderer> _renderer;
  engine::Event<VideoView*> _loopPointReached;  // the player's own end-of-clip event
  std::string _clip;
  bool _isLooping = false;
  bool _playing = false;
  bool _paused = false;
  int _frame = 0;
  float _frameTime = 0.0f;
  float _targetCameraAlpha = 1.0f;
  engine::TweenHandle _fade;
};

}  // namespace salvo::background
