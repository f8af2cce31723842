// The settings file and its local override: a file reads as settings or as one error naming
// the file and the field, never a crash. The input is tried both as the whole settings file
// and as a local override over the shipped settings.

#include <cstddef>
#include <cstdint>

#include "content/Configs.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const salvo::fuzz::Scratch& scratch = salvo::fuzz::ScratchFolder();
  const auto file = scratch.Write("settings.json", salvo::fuzz::Text(data, size));

  salvo::Configs::Sources whole;
  whole.settings = file;
  engine::Result<salvo::Configs> read = salvo::Configs::Load(whole);
  if (!read.Ok()) salvo::fuzz::Check(!read.Error().file.empty());

  salvo::Configs::Sources over;
  over.settings = salvo::Configs::DefaultSettingsPath();
  over.localOverride = file;
  engine::Result<salvo::Configs> overridden = salvo::Configs::Load(over);
  if (!overridden.Ok()) salvo::fuzz::Check(!overridden.Error().file.empty());
  return 0;
}
