/*
 * Keeps the playback state of a fixed set of channels without producing any sound. Play, Pause,
 * Resume and Stop move a channel between Stopped, Playing and Paused, and Advance moves the
 * playing channels on by the time its caller hands in. A channel number out of range is ignored by
 * the commands and reads as stopped at position zero.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>

namespace engine {

NullAudioBackend::Channel* NullAudioBackend::At(int channel) {
  if (channel < 0 || channel >= kMaxChannels) return nullptr;
  return &channels_[static_cast<size_t>(channel)];
}

const NullAudioBackend::Channel* NullAudioBackend::At(int channel) const {
  if (channel < 0 || channel >= kMaxChannels) return nullptr;
  return &channels_[static_cast<size_t>(channel)];
}

void NullAudioBackend::Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop) {
  Channel* c = At(channel);
  if (!c) return;
  c->clip = std::move(clip);
  c->loop = loop;
  c->position = 0.0;
  // An empty clip has nothing to play.
  c->state = c->clip && c->clip->Length() > 0.0 ? State::Playing : State::Stopped;
}

void NullAudioBackend::Pause(int channel) {
  if (Channel* c = At(channel); c && c->state == State::Playing) c->state = State::Paused;
}

void NullAudioBackend::Resume(int channel) {
  if (Channel* c = At(channel); c && c->state == State::Paused) c->state = State::Playing;
}

void NullAudioBackend::Stop(int channel) {
  if (Channel* c = At(channel)) {
    c->state = State::Stopped;
    c->position = 0.0;
  }
}

bool NullAudioBackend::IsPlaying(int channel) const {
  const Channel* c = At(channel);
  return c && c->state == State::Playing;
}

bool NullAudioBackend::IsPaused(int channel) const {
  const Channel* c = At(channel);
  return c && c->state == State::Paused;
}

double NullAudioBackend::Position(int channel) const {
  const Channel* c = At(channel);
  return c && c->state != State::Stopped ? c->position : 0.0;
}

void NullAudioBackend::Advance(double seconds) {
  // The negated comparison also turns away NaN, which would otherwise stick in every playing
  // position.
  if (!(seconds > 0.0)) return;
  for (Channel& c : channels_) {
    if (c.state != State::Playing) continue;
    // Playing is entered only with a clip of positive length, so the pointer is set here and the
    // fmod below has a nonzero divisor.
    const double length = c.clip->Length();
    c.position += seconds;
    if (c.position < length) continue;
    if (c.loop) {
      // One step may span several loops: at 1.5 in a 2 second clip, advancing by 5 gives 6.5,
      // which wraps to 0.5.
      c.position = std::fmod(c.position, length);
    } else {
      c.state = State::Stopped;
      c.position = 0.0;
    }
  }
}

}  // namespace engine
