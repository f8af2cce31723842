// A hand-made layout file (layouts/level_NNN.json, also the random field and the variants):
// whatever it holds reads as a layout or as an error naming the place, never a crash.

#include <cstddef>
#include <cstdint>

#include "content/LevelLayoutFile.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file =
      salvo::fuzz::ScratchFolder().Write("level_001.json", salvo::fuzz::Text(data, size));
  salvo::LevelLayout layout;
  engine::Result<void> loaded = salvo::LevelLayoutFile::Load(file, salvo::fuzz::BLOCK_SIZE, layout);
  if (!loaded.Ok()) salvo::fuzz::Check(!loaded.Error().message.empty());
  return 0;
}
