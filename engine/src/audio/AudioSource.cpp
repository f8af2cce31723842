/*
 * Plays one clip on a channel borrowed from the engine's Audio at the first Play and kept through
 * Stop and clip changes until OnDestroy returns it. While channel_ is negative, no backend call is
 * made.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Engine.h"

namespace engine {

bool AudioSource::EnsureChannel() {
  if (channel_ < 0) channel_ = engine().audio.AcquireChannel();
  return channel_ >= 0;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  // The channel may still be playing the old clip; it is silenced but stays held.
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::Play() {
  if (!clip_ || !EnsureChannel()) return;
  engine().audio.Backend().Play(channel_, clip_, loop_);
}

void AudioSource::Pause() {
  if (channel_ >= 0) engine().audio.Backend().Pause(channel_);
}

void AudioSource::UnPause() {
  if (channel_ >= 0) engine().audio.Backend().Resume(channel_);
}

void AudioSource::Stop() {
  if (channel_ >= 0) engine().audio.Backend().Stop(channel_);
}

bool AudioSource::IsPlaying() const {
  return channel_ >= 0 && engine().audio.Backend().IsPlaying(channel_);
}

bool AudioSource::IsPaused() const {
  return channel_ >= 0 && engine().audio.Backend().IsPaused(channel_);
}

void AudioSource::OnDestroy() {
  if (channel_ >= 0) engine().audio.ReleaseChannel(channel_);
  // A later call then finds no channel and cannot disturb its next holder.
  channel_ = -1;
}

}  // namespace engine
