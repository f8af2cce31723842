#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// The desktop's launcher entry of a program (an XDG desktop entry), with the URL scheme it
// opens: the desktop runs `exec URL` for a link of that scheme, the URL as one argument.
struct DesktopEntry {
  std::string id;              // the file's name without ".desktop"
  std::string name;            // shown in the menus
  std::string comment;         // one line
  std::filesystem::path exec;  // the program, an absolute path
  std::string scheme;          // "salvo" for salvo:// links; empty: none
  std::string icon;            // an icon theme name or an absolute path; empty: none
  std::vector<std::string> categories;

  // $XDG_DATA_HOME/applications, or ~/.local/share/applications; an error when neither
  // XDG_DATA_HOME nor HOME is set (to an absolute path).
  static Result<std::filesystem::path> ApplicationsFolder();
  // The running program's own file (/proc/self/exe).
  static Result<std::filesystem::path> ThisProgram();
  // `arg` as one argument of an Exec line: quoted, with the characters the quoting reserves
  // escaped and "%" doubled, then escaped as the file's string values are.
  static std::string ExecArgument(std::string_view arg);

  // The file's text; an error when a field holds a line break.
  Result<std::string> Text() const;
  // Writes `folder`/id.desktop (made if missing), replacing an older one in one rename;
  // returns the file written.
  Result<std::filesystem::path> Install(const std::filesystem::path& folder) const;
};

}  // namespace engine
