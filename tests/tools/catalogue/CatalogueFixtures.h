/*
 * Sets up inputs and takes readings for tests of the catalogue build. A test copies the designer
 * files into a LevelFolder, may change one with WriteText, and can compare two Snapshot maps to
 * see which files or bytes differ. FakeTemplates supplies the template set without loading real
 * ones.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "catalogue/CatalogueBuild.h"
#include "content/LayoutPlacer.h"
#include "game/content/ContentFixtures.h"

namespace salvo::testing {

inline CatalogueTemplates FakeTemplates(const LayoutPlacer& placer) {
  CatalogueTemplates templates;
  // Only the address is stored, so the placer must outlive the returned templates.
  templates.placer = &placer;
  for (int t = 0; t <= 7; ++t)
    templates.brickTypes.push_back({static_cast<EBrickType>(t), Named("brick")});
  for (int t = 1; t <= 5; ++t)
    templates.dynamicObjectTypes.push_back({static_cast<EDynamicType>(t), Named("obstacle")});
  return templates;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// text can be read back on return.
inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Every file under `folder` with its bytes, by relative path.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), folder).string()] = ReadBytes(entry.path());
  return files;
}

// A copy of the shipped level folder's designer files in a fresh temporary folder.
class LevelFolder {
 public:
  explicit LevelFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("salvo_catalogue_" + name + "_" + std::to_string(::getpid()))) {
    // Process ids come round again, and copy_file refuses an existing target, so leftovers of an
    // earlier run must go first.
    std::filesystem::remove_all(path_);
    const std::filesystem::path shipped = std::filesystem::path(SALVO_ASSET_DIR) / "levels";
    std::filesystem::create_directories(path_ / "layouts");
    for (const char* file :
         {"variants.json", "random_field.json", "content_plan.json", "difficulty.json"})
      std::filesystem::copy_file(shipped / file, path_ / file);
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "layouts"))
      std::filesystem::copy_file(entry.path(), path_ / "layouts" / entry.path().filename());
  }
  ~LevelFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace salvo::testing
