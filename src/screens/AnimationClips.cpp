/*
 * Keeps a list of named clips, each pairing a start function with an optional reset and the handle
 * of its running tween. Playing looks the clip up by name, kills its old tween and stores the new
 * one; stopping kills the tween and then runs the reset. Enabling the component may start the
 * first clip, and disabling it stops them all.
 */
#include "screens/AnimationClips.h"

#include "engine/Engine.h"

namespace salvo {

void AnimationClips::Add(std::string name, Start start, Reset reset) {
  if (Clip* existing = Find(name)) {
    // The old clip is stopped while its own reset is still in place, so its objects are put back
    // before the functions are swapped. The entry keeps its place in the list, so replacing the
    // first clip leaves it the default.
    StopClip(*existing);
    existing->start = std::move(start);
    existing->reset = std::move(reset);
    return;
  }
  _clips.push_back(Clip{std::move(name), std::move(start), std::move(reset), {}});
}

bool AnimationClips::Has(std::string_view name) const {
  return Find(name) != nullptr;
}

const std::string& AnimationClips::DefaultClip() const {
  // The result is a reference, so the empty case needs a string that outlives the call.
  static const std::string none;
  return _clips.empty() ? none : _clips.front().name;
}

bool AnimationClips::Play() {
  return !_clips.empty() && Play(_clips.front().name);
}

bool AnimationClips::Play(std::string_view name) {
  Clip* clip = Find(name);
  if (!clip || !clip->start || !IsActiveAndEnabled()) return false;
  // A restart kills the old tween but skips the reset, so the start function meets the objects in
  // the pose they had reached.
  clip->running.Kill();
  clip->running = clip->start(engine().tweens);
  return true;
}

void AnimationClips::Stop(std::string_view name) {
  if (Clip* clip = Find(name)) StopClip(*clip);
}

void AnimationClips::Stop() {
  for (Clip& clip : _clips)
    StopClip(clip);
}

bool AnimationClips::IsPlaying(std::string_view name) const {
  const Clip* clip = Find(name);
  return clip && clip->running.IsActive();
}

bool AnimationClips::IsPlaying() const {
  for (const Clip& clip : _clips)
    if (clip.running.IsActive()) return true;
  return false;
}

void AnimationClips::OnEnable() {
  if (_playAutomatically) Play();
}

void AnimationClips::OnDisable() {
  // A hidden screen comes back in its resting pose.
  Stop();
}

void AnimationClips::StopClip(Clip& clip) {
  // The tween dies before the reset runs, so it cannot overwrite the restored pose. The reset runs
  // even when the clip was not playing.
  clip.running.Kill();
  clip.running = {};
  if (clip.reset) clip.reset();
}

AnimationClips::Clip* AnimationClips::Find(std::string_view name) {
  for (Clip& clip : _clips)
    if (clip.name == name) return &clip;
  return nullptr;
}

const AnimationClips::Clip* AnimationClips::Find(std::string_view name) const {
  for (const Clip& clip : _clips)
    if (clip.name == name) return &clip;
  return nullptr;
}

}  // namespace salvo
