/*
 * Builds an XDG desktop entry as text and puts it into a folder as a file. Install calls Text
 * first, so a rejected field leaves the disk untouched, then writes a temporary file and renames
 * it into place. Text passes its values through StringValue, and the program's path through
 * ExecArgument, which adds the Exec line's own quoting first. The caller chooses the folder, for
 * example with ApplicationsFolder.
 */
#include "engine/platform/DesktopEntry.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

bool HasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

// A string value of the file: backslashes doubled (the file's own escape, undone first by
// whoever reads it).
std::string StringValue(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

Result<std::filesystem::path> DesktopEntry::ApplicationsFolder() {
  // A relative value is skipped as if it were unset, and HOME is tried next.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    return std::filesystem::path(data) / "applications";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return std::filesystem::path(home) / ".local" / "share" / "applications";
  return Error{"", "", "neither XDG_DATA_HOME nor HOME names a folder"};
}

Result<std::filesystem::path> DesktopEntry::ThisProgram() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return Error{"/proc/self/exe", "", error.message()};
  return self;
}

std::string DesktopEntry::ExecArgument(std::string_view arg) {
  // Always quoted, so spaces and the shell's characters stay one argument; inside the quotes
  // ", `, $ and \ take a backslash, and % is doubled so it is no field code.
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  // The two escapes stack: /opt/a$b is "/opt/a\$b" after the quoting and "/opt/a\\$b" in the file.
  // A single backslash in the path ends up as four.
  return StringValue(quoted);
}

Result<std::string> DesktopEntry::Text() const {
  // A line break would end the value and let the rest be read as a line of its own.
  for (std::string_view field :
       {std::string_view(id), std::string_view(name), std::string_view(comment),
        std::string_view(scheme), std::string_view(icon)}) {
    if (HasLineBreak(field))
      return Error{"", "", "a field of the desktop entry holds a line break"};
  }
  const std::string program = exec.string();
  if (HasLineBreak(program) || !exec.is_absolute())
    return Error{"", "Exec", "the program's path must be absolute and on one line"};
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.5\n";
  text += "Name=" + StringValue(name) + "\n";
  if (!comment.empty()) text += "Comment=" + StringValue(comment) + "\n";
  // %u: the desktop puts the link there as one argument, or nothing for a plain start.
  text += "Exec=" + ExecArgument(program) + (scheme.empty() ? "" : " %u") + "\n";
  if (!icon.empty()) text += "Icon=" + StringValue(icon) + "\n";
  text += "Terminal=false\nStartupNotify=true\n";
  if (!categories.empty()) {
    text += "Categories=";
    for (const std::string& c : categories)
      text += StringValue(c) + ";";
    text += "\n";
  }
  if (!scheme.empty()) text += "MimeType=x-scheme-handler/" + StringValue(scheme) + ";\n";
  return text;
}

Result<std::filesystem::path> DesktopEntry::Install(const std::filesystem::path& folder) const {
  Result<std::string> text = Text();
  if (!text.Ok()) return text.Error();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Error{folder.string(), "", error.message()};
  const std::filesystem::path file = folder / (id + ".desktop");
  // In the same folder, so the rename stays on one file system; the process id keeps two programs
  // that install at once apart.
  const std::filesystem::path fresh = folder / ("." + id + ".desktop." + std::to_string(getpid()));
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << *text;
    // Flushed before the test, so a full disk shows up here and not in the destructor, where the
    // error would be lost.
    out.flush();
    if (!out) {
      // Saved first, as closing and removing may change errno.
      const int why = errno;
      out.close();
      std::filesystem::remove(fresh, error);
      return Error{fresh.string(), "", why ? std::strerror(why) : "cannot be written"};
    }
  }
  std::filesystem::rename(fresh, file, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(fresh, ignored);
    return Error{file.string(), "", error.message()};
  }
  return file;
}

}  // namespace engine
