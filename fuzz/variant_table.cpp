// The variant table of the level folder: rows read or an error naming the place.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/LevelLayoutFile.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file =
      salvo::fuzz::ScratchFolder().Write("variants.json", salvo::fuzz::Text(data, size));
  std::vector<salvo::LevelVariantRow> rows;
  engine::Result<void> loaded = salvo::LevelLayoutFile::LoadVariantTable(file, rows);
  if (!loaded.Ok()) salvo::fuzz::Check(!loaded.Error().message.empty() && rows.empty());
  return 0;
}
