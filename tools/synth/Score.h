#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace synth {

// How one voice sounds: an oscillator (or noise) through an envelope.
struct Voice {
  std::string name;
  std::string wave = "sine";      // sine, triangle, saw, square, noise
  std::vector<double> harmonics;  // additive sine partials; empty: the wave alone
  double attack = 0.01, decay = 0.1, sustain = 0.8, release = 0.2;  // seconds, level
  double gain = 0.2;
  double detune = 0.0;      // a second oscillator this fraction above, for width
  double sweep = 1.0;       // starts at pitch x sweep and glides down to the pitch
  double sweepTime = 0.05;  // seconds of the glide
  double highpass = 0.0;    // Hz, one pole; 0: off
  double lowpass = 0.0;     // Hz, one pole; 0: off
};

struct Note {
  int voice;
  double start;      // beats
  double length;     // beats held
  double frequency;  // Hz
};

// A written score: settings, voices and their notes on a grid of steps.
struct Score {
  int rate = 32000;
  double tempo = 100.0;  // beats per minute
  int steps = 2;         // grid steps per beat
  bool loop = false;     // tails wrap into the start, so the clip repeats without a seam
  double length = 0.0;   // beats; 0: up to the last note
  double echoTime = 0.0, echoFeedback = 0.0, echoMix = 0.0;
  double peak = 0.6;  // the loudest sample, of full scale
  std::vector<Voice> voices;
  std::vector<Note> notes;

  // Reads a score file; an error names the file and the line.
  static engine::Result<Score> Read(const std::filesystem::path& path);
  // The clip: mono samples at `rate`.
  std::vector<std::int16_t> Render() const;
};

// Mono 16-bit PCM as the bytes of a WAV file, and that written to a file.
std::string WavBytes(int rate, const std::vector<std::int16_t>& samples);
engine::Result<void> WriteWav(const std::filesystem::path& path, int rate,
                              const std::vector<std::int16_t>& samples);

}  // namespace synth
