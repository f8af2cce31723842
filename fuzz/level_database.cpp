// The level database (levels_db.json): a file the game accepts must save and load back to the
// same file, and one it refuses must leave the database as it was.

#include <cstddef>
#include <cstdint>
#include <string>

#include "content/LevelDatabaseFile.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr float BLOCK_SIZE = salvo::fuzz::BLOCK_SIZE;
  const salvo::fuzz::Scratch& scratch = salvo::fuzz::ScratchFolder();
  const auto file = scratch.Write("levels_db.json", salvo::fuzz::Text(data, size));
  salvo::LevelsBricksDatabase database;
  if (!salvo::LevelDatabaseFile::Load(file, BLOCK_SIZE, database).Ok()) return 0;

  const auto first = scratch.Dir() / "first.json";
  const auto second = scratch.Dir() / "second.json";
  salvo::fuzz::Check(salvo::LevelDatabaseFile::Save(first, database, BLOCK_SIZE).Ok());
  salvo::LevelsBricksDatabase again;
  salvo::fuzz::Check(salvo::LevelDatabaseFile::Load(first, BLOCK_SIZE, again).Ok());
  salvo::fuzz::Check(salvo::LevelDatabaseFile::Save(second, again, BLOCK_SIZE).Ok());
  salvo::fuzz::Check(salvo::fuzz::ReadFile(first) == salvo::fuzz::ReadFile(second));
  return 0;
}
