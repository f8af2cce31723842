#pragma once

// What the fuzz targets share. The loaders under test read files, so each input is first
// written to a scratch file of this process (a folder of its own, removed at exit). The
// warnings of the loaders are dropped: a run reads millions of broken inputs.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Diagnostics.h"
#include "model/FieldGeometry.h"

namespace salvo::fuzz {

class Scratch {
 public:
  Scratch() {
    // Memory-backed when there is one: on a disk the writes are most of the run's time.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "salvo-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    engine::Diagnostics::SetSink([](std::string_view) {});
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // `name` in the scratch folder, holding exactly `text`.
  std::filesystem::path Write(const std::string& name, std::string_view text) const {
    std::filesystem::path file = dir_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return file;
  }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// The one scratch folder of this process.
inline Scratch& ScratchFolder() {
  static Scratch scratch;
  return scratch;
}

// The field the parsers are fed for: the settings' largest block size.
inline constexpr float BLOCK_SIZE = static_cast<float>(FieldGeometry::MAX_BLOCK_SIZE);

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken oracle: libFuzzer reports the abort with the input that caused it.
inline void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace salvo::fuzz
