// The content list (content.json) and the designers' plan it is built from: a list the game
// accepts saves and loads back to the same file; a plan reads or names its fault.

#include <cstddef>
#include <cstdint>
#include <string>

#include "content/LevelContentFile.h"
#include "content/LevelContentPlan.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const salvo::fuzz::Scratch& scratch = salvo::fuzz::ScratchFolder();
  const auto file = scratch.Write("content.json", salvo::fuzz::Text(data, size));

  salvo::LevelContentPlan plan;
  if (salvo::LevelContentPlan::Load(file, plan).Ok()) {
    salvo::fuzz::Check(!plan.backgrounds.empty());
    plan.EntryFor(0, "thumbnail");
  }

  salvo::LevelsContentDatabase database;
  if (!salvo::LevelContentFile::Load(file, database).Ok()) return 0;
  const auto first = scratch.Dir() / "first.json";
  const auto second = scratch.Dir() / "second.json";
  salvo::fuzz::Check(salvo::LevelContentFile::Save(first, database).Ok());
  salvo::LevelsContentDatabase again;
  salvo::fuzz::Check(salvo::LevelContentFile::Load(first, again).Ok());
  salvo::fuzz::Check(salvo::LevelContentFile::Save(second, again).Ok());
  salvo::fuzz::Check(salvo::fuzz::ReadFile(first) == salvo::fuzz::ReadFile(second));
  return 0;
}
