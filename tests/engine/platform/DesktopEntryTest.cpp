/*
 * Checks the desktop entry that makes a program the handler of its own link scheme. A path goes
 * through ExecArgument and is read back the way a desktop would, Text must give the expected keys
 * or refuse bad fields, and Install must leave exactly that text in the user's applications
 * folder. The install test changes XDG_DATA_HOME for the whole process and puts it back at its
 * end.
 */
#include "engine/platform/DesktopEntry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::DesktopEntry;
using salvo::testing::TempFolder;

// What a desktop makes of an Exec argument: the file's string escapes undone, then the
// quoting, then the doubled percent signs.
std::string AsTheDesktopReadsIt(const std::string& value) {
  std::string unescaped;
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash in the path is escaped twice, once for the quoting and once for the file, so it
    // stands as four. This pass makes two of them and the pass below makes one.
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\') ++i;
    unescaped += value[i];
  }
  EXPECT_EQ(unescaped.front(), '"');
  EXPECT_EQ(unescaped.back(), '"');
  std::string arg;
  for (size_t i = 1; i + 1 < unescaped.size(); ++i) {
    if (unescaped[i] == '\\') {
      ++i;
    } else if (unescaped[i] == '%') {
      // A single percent sign would start a field code such as %u, so a literal one must come as a
      // pair: 100%% reads as 100%.
      EXPECT_EQ(unescaped[i + 1], '%');
      ++i;
    } else {
      EXPECT_TRUE(std::string("\"`$").find(unescaped[i]) == std::string::npos)
          << "unescaped " << unescaped[i] << " in " << unescaped;
    }
    arg += unescaped[i];
  }
  return arg;
}

TEST(DesktopEntryTest, TheProgramsPathIsOneArgumentWhateverItHolds) {
  for (const std::string path :
       {"/usr/bin/salvo", "/home/a b/Games/salvo", "/opt/it's \"$HOME\"/`x`/100%/a\\b/salvo"}) {
    const std::string arg = DesktopEntry::ExecArgument(path);
    EXPECT_EQ(AsTheDesktopReadsIt(arg), path) << arg;
  }
}

TEST(DesktopEntryTest, TheEntryOpensTheSchemesLinksWithTheProgram) {
  DesktopEntry entry;
  entry.id = "salvo";
  entry.name = "Salvo";
  entry.exec = "/opt/my games/salvo";
  entry.scheme = "salvo";
  entry.categories = {"Game"};
  engine::Result<std::string> text = entry.Text();
  ASSERT_TRUE(text.Ok()) << text.Error().ToString();
  EXPECT_NE(text->find("[Desktop Entry]\nType=Application\n"), std::string::npos);
  EXPECT_NE(text->find("\nExec=\"/opt/my games/salvo\" %u\n"), std::string::npos) << *text;
  EXPECT_NE(text->find("\nMimeType=x-scheme-handler/salvo;\n"), std::string::npos);
  EXPECT_NE(text->find("\nCategories=Game;\n"), std::string::npos);

  // The break would end the Name line and make the rest an Exec key of its own, so Text has to
  // fail instead of writing it.
  entry.name = "Salvo\nExec=/bin/evil";
  EXPECT_FALSE(entry.Text().Ok());
  entry.name = "Salvo";
  entry.exec = "salvo";  // a relative path would depend on where the desktop runs it
  EXPECT_FALSE(entry.Text().Ok());
}

TEST(DesktopEntryTest, InstallWritesIntoTheUsersApplicationsFolder) {
  TempFolder dir{"salvo-desktop"};
  const char* old = std::getenv("XDG_DATA_HOME");
  // The value is copied because setenv may invalidate what getenv returned; after that, old only
  // tells whether the variable was set at all.
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  engine::Result<fs::path> folder = DesktopEntry::ApplicationsFolder();
  ASSERT_TRUE(folder.Ok());
  EXPECT_EQ(*folder, dir / "data" / "applications");
  DesktopEntry entry;
  entry.id = "salvo";
  entry.name = "Salvo";
  entry.exec = "/usr/bin/salvo";
  entry.scheme = "salvo";
  for (int i = 0; i < 2; ++i) {  // a second install replaces the first
    engine::Result<fs::path> written = entry.Install(*folder);
    ASSERT_TRUE(written.Ok()) << written.Error().ToString();
    EXPECT_EQ(*written, *folder / "salvo.desktop");
  }
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(*folder))
    files.push_back(e.path());
  // Comparing the whole listing also shows that neither install left a temporary file behind.
  EXPECT_EQ(files, std::vector<fs::path>{*folder / "salvo.desktop"});
  std::ifstream in(*folder / "salvo.desktop");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), *entry.Text());
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
