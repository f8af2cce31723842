/*
 * Turns a text score into 16-bit mono samples and packs them as a WAV file. Read collects voices
 * and notes, with note times in beats and each note pointing at its voice by index; Render turns
 * beats into samples, mixes the notes in floating point, adds the echo and scales the result to
 * the wanted peak. WavBytes then lays out the file image that WriteWav stores. Lines are read once
 * from top to bottom, so a voice must be declared above its notes, and the first bad line ends the
 * reading with its number.
 */
#include "synth/Score.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

namespace synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

engine::Error At(const std::filesystem::path& path, int line, std::string message) {
  return {path.string(), "line " + std::to_string(line), std::move(message)};
}

// The whole text has to be the number: "12x" leaves characters behind and is refused, as are empty
// text and infinities. `out` may be changed even on failure.
bool ParseNumber(const std::string& text, double& out) {
  std::istringstream in(text);
  in >> out;
  return !in.fail() && in.eof() && std::isfinite(out);
}

// "A4", "C#5", "Bb3": the frequency in Hz, or 0 when it is not a note.
double NoteFrequency(const std::string& name) {
  static const std::map<char, int> kSemitone = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                {'G', 7}, {'A', 9}, {'B', 11}};
  if (name.size() < 2) return 0.0;
  auto letter = kSemitone.find(name[0]);
  if (letter == kSemitone.end()) return 0.0;
  int semitone = letter->second;
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  // Exactly one octave digit must remain. The length test comes first, so "C#" is refused before a
  // digit past its end is read.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0.0;
  // MIDI numbering puts A4 at 12 * 5 + 9 = 69, which gives 440 Hz. Bb3 is 12 * 4 + 10 = 58, about
  // 233.1 Hz.
  int midi = 12 * (name[i] - '0' + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// One sample of a periodic wave at phase p in [0, 1).
double Wave(const Voice& v, double p, double frequency, int rate) {
  // A harmonics list takes precedence over the wave name. Its first entry is the strength of the
  // fundamental, and partials from half the sample rate up are dropped.
  if (!v.harmonics.empty()) {
    double sum = 0.0;
    for (size_t k = 0; k < v.harmonics.size(); ++k) {
      if (frequency * static_cast<double>(k + 1) >= rate / 2.0) break;
      sum += v.harmonics[k] * std::sin(kTwoPi * static_cast<double>(k + 1) * p);
    }
    return sum;
  }
  // Rises from -1 at phase 0 to 1 at phase 0.5 and falls back, so it starts at its lowest point,
  // where a sine starts at 0.
  if (v.wave == "triangle") return 1.0 - 4.0 * std::abs(p - 0.5);
  if (v.wave == "saw" || v.wave == "square") {
    // Band-limited: partials below the Nyquist frequency only, so nothing folds back.
    double sum = 0.0;
    // At 2000 Hz and a rate of 44100 the last partial kept is 11, at 22000 Hz; a square then uses
    // 1, 3, 5, 7, 9 and 11.
    for (int k = 1; k <= 24 && frequency * k < rate / 2.0; ++k) {
      if (v.wave == "square" && k % 2 == 0) continue;
      sum += std::sin(kTwoPi * k * p) / k;
    }
    // The full saw series peaks at pi / 2, so this factor brings it to about 1. The odd partials
    // alone settle near pi / 4, which leaves a square at about half that height.
    return sum * (2.0 / std::numbers::pi);
  }
  return std::sin(kTwoPi * p);
}

// `t` and `held` are seconds from the note's start. The release fades from the level reached at
// `held`, so a short note does not jump: with attack 0.1 and held 0.05 the fade starts at 0.5.
double Envelope(const Voice& v, double t, double held) {
  auto level = [&v](double at) {
    if (at < v.attack) return at / std::max(v.attack, 1e-6);
    at -= v.attack;
    if (at < v.decay) return 1.0 - (1.0 - v.sustain) * at / std::max(v.decay, 1e-6);
    return v.sustain;
  };
  if (t < held) return level(t);
  double released = t - held;
  if (released >= v.release) return 0.0;
  return level(held) * (1.0 - released / std::max(v.release, 1e-6));
}

}  // namespace

engine::Result<Score> Score::Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) return engine::Error{path.string(), "", "cannot be read"};
  Score score;
  // The stored index serves both score.voices and `position`, so the two must grow together.
  std::map<std::string, int> voiceIndex;
  std::vector<double> position;  // steps written so far, per voice
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number in an error matches the file.
    ++number;
    // A comment starts with '#' at the start of a line or after a space; C#4 is a note.
    for (size_t hash = line.find('#'); hash != std::string::npos; hash = line.find('#', hash + 1))
      if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t') {
        line.erase(hash);
        break;
      }
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;

    // Accepts both "lead: A4" and "lead : A4". The second form needs a declared name and a colon
    // in the line, so a voice named like a setting does not hide that setting.
    if (key.back() == ':' || (voiceIndex.count(key) && line.find(':') != std::string::npos)) {
      std::string name = key.back() == ':' ? key.substr(0, key.size() - 1) : key;
      auto found = voiceIndex.find(name);
      if (found == voiceIndex.end()) return At(path, number, "notes for a voice not declared");
      const int voice = found->second;
      if (key.back() != ':') {
        std::string colon;
        words >> colon;
        if (colon != ":") return At(path, number, "expected ':' after the voice name");
      }
      // The position outlives the line, so a later line for the same voice carries on where this
      // one stops.
      double& step = position[static_cast<size_t>(voice)];
      // Length of one step in beats. The position counts steps, so `steps` belongs above the
      // notes: four steps written at 4 per beat end at beat 1, but would be taken as beat 2 after
      // "steps 2".
      const double beat = 1.0 / score.steps;
      std::string token;
      while (words >> token) {
        if (token == "|") continue;
        if (token == ".") {
          step += 1.0;
          continue;
        }
        if (token == "-") {
          // Holds the voice's notes that end here.
          bool held = false;
          // Each note of a chord that ends at this step grows. The comparison has a tolerance
          // because step lengths such as 1/3 are inexact. After a rest no note ends here, so the
          // hold is an error.
          for (Note& n : score.notes)
            if (n.voice == voice && std::abs((n.start + n.length) / beat - step) < 1e-9) {
              n.length += beat;
              held = true;
            }
          if (!held) return At(path, number, "'-' holds nothing");
          step += 1.0;
          continue;
        }
        std::istringstream chord(token);
        std::string name2;
        while (std::getline(chord, name2, '+')) {
          double f = NoteFrequency(name2);
          if (f <= 0.0) return At(path, number, "not a note (write e.g. A4, C#5, Bb3)");
          // Notes joined by '+' share one start, and the step advances once after the whole chord.
          score.notes.push_back({voice, step * beat, beat, f});
        }
        step += 1.0;
      }
      continue;
    }

    if (key == "voice") {
      Voice v;
      if (!(words >> v.name) || voiceIndex.count(v.name))
        return At(path, number, "a voice needs a new name");
      std::string setting;
      while (words >> setting) {
        size_t eq = setting.find('=');
        if (eq == std::string::npos) return At(path, number, "voice settings are key=value");
        std::string k = setting.substr(0, eq), value = setting.substr(eq + 1);
        if (k == "wave") {
          if (value != "sine" && value != "triangle" && value != "saw" && value != "square" &&
              value != "noise")
            return At(path, number, "wave is sine, triangle, saw, square or noise");
          v.wave = value;
          continue;
        }
        if (k == "harmonics") {
          std::istringstream list(value);
          std::string part;
          while (std::getline(list, part, ',')) {
            double h = 0.0;
            if (!ParseNumber(part, h)) return At(path, number, "harmonics are numbers");
            // Only finiteness is checked, so a negative strength is allowed and flips that
            // partial.
            v.harmonics.push_back(h);
          }
          continue;
        }
        // Maps a setting to the Voice member it fills, so another numeric setting needs just an
        // entry here. They share the range 0 to 100000.
        static const std::map<std::string, double Voice::*> kNumbers = {
            {"attack", &Voice::attack},     {"decay", &Voice::decay},
            {"sustain", &Voice::sustain},   {"release", &Voice::release},
            {"gain", &Voice::gain},         {"detune", &Voice::detune},
            {"sweep", &Voice::sweep},       {"sweeptime", &Voice::sweepTime},
            {"highpass", &Voice::highpass}, {"lowpass", &Voice::lowpass}};
        auto field = kNumbers.find(k);
        if (field == kNumbers.end()) return At(path, number, "unknown voice setting");
        double x = 0.0;
        if (!ParseNumber(value, x) || x < 0.0 || x > 100000.0)
          return At(path, number, "voice setting " + k + " must be a number from 0");
        v.*(field->second) = x;
      }
      voiceIndex[v.name] = static_cast<int>(score.voices.size());
      score.voices.push_back(v);
      position.push_back(0.0);
      continue;
    }

    // Values are sorted into numbers and yes/no before the key is examined, so an unknown key
    // followed by a word reports "takes numbers".
    std::vector<double> values;
    std::string word;
    bool yes = false, isFlag = false;
    while (words >> word) {
      if (word == "yes" || word == "no") {
        isFlag = true;
        yes = word == "yes";
        continue;
      }
      double x = 0.0;
      if (!ParseNumber(word, x)) return At(path, number, key + " takes numbers");
      values.push_back(x);
    }
    // Wants exactly one value, limits included. On false the chain below runs on to its last
    // branch, which is why a bad value and an unknown key share a message.
    auto one = [&](double lo, double hi, double& out) -> bool {
      if (values.size() != 1 || values[0] < lo || values[0] > hi) return false;
      out = values[0];
      return true;
    };
    double x = 0.0;
    if (key == "rate" && one(8000, 96000, x)) {
      // The fraction is cut off, here and for `steps`.
      score.rate = static_cast<int>(x);
    } else if (key == "tempo" && one(20, 400, x)) {
      score.tempo = x;
    } else if (key == "steps" && one(1, 16, x)) {
      score.steps = static_cast<int>(x);
    } else if (key == "length" && one(0, 1000, x)) {
      score.length = x;
    } else if (key == "peak" && one(0.05, 1.0, x)) {
      score.peak = x;
    } else if (key == "loop" && isFlag && values.empty()) {
      score.loop = yes;
    } else if (key == "echo" && values.size() == 3 && values[0] > 0 && values[0] < 5 &&
               values[1] >= 0 && values[1] < 0.95 && values[2] >= 0 && values[2] <= 1) {
      score.echoTime = values[0];
      score.echoFeedback = values[1];
      score.echoMix = values[2];
    } else {
      return At(path, number, "unknown line, or " + key + " out of its range");
    }
  }
  if (score.notes.empty()) return engine::Error{path.string(), "", "has no notes"};
  return score;
}

// Changes nothing in the score and starts from a fixed noise seed, so repeated calls give the same
// samples.
std::vector<std::int16_t> Score::Render() const {
  const double secondsPerBeat = 60.0 / tempo;
  double lastBeat = 0.0, lastEnd = 0.0;
  for (const Note& n : notes) {
    lastBeat = std::max(lastBeat, n.start + n.length);
    lastEnd = std::max(lastEnd, (n.start + n.length) * secondsPerBeat +
                                    voices[static_cast<size_t>(n.voice)].release);
  }
  // The length setting counts only for loops; a one-shot clip runs until the last release has
  // ended. At tempo 120 and rate 44100, a 16-beat loop is 8 s, or 352800 samples.
  const double beats = length > 0.0 ? length : lastBeat;
  size_t total = loop ? static_cast<size_t>(std::llround(beats * secondsPerBeat * rate))
                      : static_cast<size_t>(std::ceil(lastEnd * rate)) + 1;
  // At least one sample is kept, so the modulo in `add` never divides by zero.
  std::vector<double> mix(std::max<size_t>(total, 1), 0.0);
  // In a loop, a tail past the end is added to the beginning, which keeps the seam continuous.
  // Otherwise it is dropped.
  auto add = [&](size_t i, double value) {
    if (loop)
      mix[i % mix.size()] += value;
    else if (i < mix.size())
      mix[i] += value;
  };

  // Shared by the noise notes, each continuing the sequence, so reordering notes changes their
  // noise.
  std::uint32_t seed = 0x2545F491u;
  for (const Note& n : notes) {
    const Voice& v = voices[static_cast<size_t>(n.voice)];
    const double held = n.length * secondsPerBeat;
    const size_t first = static_cast<size_t>(std::llround(n.start * secondsPerBeat * rate));
    const size_t count = static_cast<size_t>((held + v.release) * rate) + 1;
    double phase = 0.0, phase2 = 0.0, low = 0.0, lowHp = 0.0;
    // One-pole filter coefficients. A cutoff of 0 turns a filter off: 1.0 passes the input
    // through, and 0.0 skips the high-pass. A 1000 Hz low-pass at 44100 gives about 0.133.
    const double aLow = v.lowpass > 0 ? 1.0 - std::exp(-kTwoPi * v.lowpass / rate) : 1.0;
    const double aHigh = v.highpass > 0 ? 1.0 - std::exp(-kTwoPi * v.highpass / rate) : 0.0;
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / rate;
      const double env = Envelope(v, t, held);
      // The envelope is also 0 on the first sample of an attack, so the time test is needed to
      // keep the note from stopping there.
      if (env <= 0.0 && t > held) break;
      // Pitch starts at frequency * sweep and glides to the note. With sweep 2, A4 starts at 880
      // Hz and is near 602 Hz after one sweeptime.
      const double f =
          n.frequency * (1.0 + (v.sweep - 1.0) * std::exp(-t / std::max(v.sweepTime, 1e-4)));
      double s = 0.0;
      if (v.wave == "noise" && v.harmonics.empty()) {
        // Unsigned overflow is part of the generator. The upper 24 bits are then mapped to [-1,
        // 1).
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
      } else {
        s = Wave(v, phase, f, rate);
        // Detune is a fraction: 0.01 sets 444.4 Hz beside 440 Hz. Halving the sum keeps the level
        // of a single wave.
        if (v.detune > 0.0) s = 0.5 * (s + Wave(v, phase2, f * (1.0 + v.detune), rate));
        // Phase is accumulated step by step because the frequency may change during a sweep; this
        // keeps the wave continuous.
        phase = std::fmod(phase + f / rate, 1.0);
        phase2 = std::fmod(phase2 + f * (1.0 + v.detune) / rate, 1.0);
      }
      low += aLow * (s - low);
      s = low;
      // The high-pass subtracts a low-passed copy from the signal.
      if (aHigh > 0.0) {
        lowHp += aHigh * (s - lowHp);
        s -= lowHp;
      }
      add(first + i, s * env * v.gain);
    }
  }

  if (echoTime > 0.0 && echoMix > 0.0) {
    const size_t d = static_cast<size_t>(echoTime * rate);
    std::vector<double> wet(mix.size(), 0.0);
    // A looping clip takes its echo round the end: a few passes settle it (feedback < 1).
    const int passes = loop ? 6 : 1;
    for (int pass = 0; pass < passes; ++pass)
      for (size_t i = 0; i < mix.size(); ++i) {
        if (!loop && i < d) continue;
        // Steps back by the delay, wrapping at the start. Adding the size first keeps the unsigned
        // value from going below zero: size 1000, delay 2500 and i 200 give 700.
        const size_t from = (i + mix.size() - d % mix.size()) % mix.size();
        // Reading `wet` back in makes the repeats: with mix 0.3 and feedback 0.5 they come at 0.3,
        // 0.15 and 0.075. The dry mix stays untouched until the passes are done.
        wet[i] = mix[from] + echoFeedback * wet[from];
      }
    for (size_t i = 0; i < mix.size(); ++i)
      mix[i] += echoMix * wet[i];
  }

  double loudest = 0.0;
  for (double s : mix)
    loudest = std::max(loudest, std::abs(s));
  // The loudest sample lands on `peak`, so voice gains only set the balance between voices.
  // Silence gets scale 0 and avoids a division by zero.
  const double scale = loudest > 0.0 ? peak / loudest : 0.0;
  std::vector<std::int16_t> out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i)
    out[i] =
        static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0, 1.0) * 32767.0));
  return out;
}

// Numbers are written byte by byte, lowest first, as WAV requires, whatever the machine's own byte
// order.
std::string WavBytes(int rate, const std::vector<std::int16_t>& samples) {
  std::string out;
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&out](std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36. Ten samples give 56, in a file of 64 bytes.
  u32(36 + bytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second, followed by bytes per sample frame and bits per sample. All three assume
  // 16-bit mono and must change together.
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(bytes);
  for (std::int16_t s : samples)
    u16(static_cast<std::uint16_t>(s));
  return out;
}

engine::Result<void> WriteWav(const std::filesystem::path& path, int rate,
                              const std::vector<std::int16_t>& samples) {
  const std::string bytes = WavBytes(rate, samples);
  // Binary mode keeps sample bytes that look like line ends from being translated on Windows.
  std::ofstream out(path, std::ios::binary);
  if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    return engine::Error{path.string(), "", "cannot be written"};
  return {};
}

}  // namespace synth
