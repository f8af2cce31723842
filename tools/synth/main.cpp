// salvo-synth [--assets DIR] [--check]: renders every written score audio/NAME.score of the
// assets folder to audio/NAME.wav (the game's music and effects), or with --check only says
// whether the committed clips are what their scores make. The score format is in
// assets/audio/README.md.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AssetFolder.h"
#include "engine/platform/RunOptions.h"
#include "synth/Score.h"

namespace {

using engine::Flag;
using Takes = engine::Flag::Takes;

constexpr std::string_view kAssetFiles[] = {"audio/hit.score"};

constexpr Flag kFlags[] = {
    {"--assets", Takes::VALUE, "DIR",
     "the assets folder (default: the installed one, else the source tree's)", "a folder"},
    {"--check", Takes::NOTHING, "",
     "write nothing; exit 1 when a clip differs from what its score makes", ""},
    {"--help", Takes::NOTHING, "", "print this list of flags and exit", ""},
};

std::string Usage() {
  return "usage: salvo-synth [--assets DIR] [--check]\nflags:\n" + engine::FlagLines(kFlags);
}

// A file that cannot be opened gives an empty vector rather than an error, so under --check a
// missing clip is reported the same way as one whose bytes differ. Binary mode keeps the bytes
// free of newline translation on platforms that do it.
std::vector<char> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  engine::Result<std::vector<engine::GivenFlag>> given = engine::ParseFlags(argc, argv, kFlags);
  if (!given.Ok()) {
    std::fprintf(stderr, "salvo-synth: %s\n%s", given.Error().ToString().c_str(), Usage().c_str());
    return 2;
  }
  std::optional<std::string> assets;
  bool check = false;
  // Flags are taken in order: --help ends the run at once with 0, and a repeated --assets keeps
  // the last value.
  for (const engine::GivenFlag& flag : *given) {
    if (flag.name == "--help") {
      std::printf("%s", Usage().c_str());
      return 0;
    }
    if (flag.name == "--assets") assets = flag.value;
    if (flag.name == "--check") check = true;
  }
  engine::Result<std::filesystem::path> folder =
      engine::AssetFolder::Choose(assets, "--assets", kAssetFiles);
  if (!folder.Ok()) {
    std::fprintf(stderr, "salvo-synth: %s\n", folder.Error().ToString().c_str());
    return 2;
  }

  std::vector<std::filesystem::path> scores;
  // With an error code the iterator's constructor does not throw on a missing audio folder; the
  // loop then runs zero times and the empty check below reports it.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(*folder / "audio", ec))
    if (entry.path().extension() == ".score") scores.push_back(entry.path());
  // Directory order is unspecified, so sorting keeps the output order the same from run to run.
  std::sort(scores.begin(), scores.end());
  if (scores.empty()) {
    std::fprintf(stderr, "salvo-synth: %s: no scores\n", (*folder / "audio").string().c_str());
    return 1;
  }
  int stale = 0;
  for (const std::filesystem::path& path : scores) {
    // The first score that fails to read ends the run, in either mode; clips already written for
    // earlier scores stay on disk.
    engine::Result<synth::Score> score = synth::Score::Read(path);
    if (!score.Ok()) {
      std::fprintf(stderr, "salvo-synth: %s\n", score.Error().ToString().c_str());
      return 1;
    }
    std::vector<std::int16_t> samples = score->Render();
    std::filesystem::path wav = path;
    wav.replace_extension(".wav");
    if (check) {
      const std::vector<char> committed = ReadAll(wav);
      const std::string made = synth::WavBytes(score->rate, samples);
      // The four-iterator form also compares lengths, so a clip that is merely a prefix of the
      // rendered bytes, or longer than them, counts as different.
      if (!std::equal(committed.begin(), committed.end(), made.begin(), made.end())) {
        std::fprintf(stderr, "salvo-synth: %s is not what %s makes\n", wav.string().c_str(),
                     path.filename().string().c_str());
        // Counting instead of returning lets one run name each differing clip.
        ++stale;
      }
      continue;
    }
    engine::Result<void> written = synth::WriteWav(wav, score->rate, samples);
    if (!written.Ok()) {
      std::fprintf(stderr, "salvo-synth: %s\n", written.Error().ToString().c_str());
      return 1;
    }
    // Samples are mono, so count over rate is the duration: 48000 samples at 32000 Hz print 1.50
    // s.
    std::printf("%s: %.2f s\n", wav.string().c_str(),
                static_cast<double>(samples.size()) / score->rate);
  }
  // Without --check stale stays 0, so reaching this point means every clip was written.
  return stale == 0 ? 0 : 1;
}
