/*
 * Replaces and reads whole files through POSIX calls, reporting a failure as an error with the
 * file's path and the system's reason. Write runs create, write, sync, close and rename in that
 * order, so a failure at any of these steps leaves the target as it was. Read is independent of it
 * and gathers the file in chunks.
 */
#include "content/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace salvo {

namespace {

engine::Error Failure(const std::filesystem::path& file, const std::string& what, int error) {
  return engine::Error{file.string(), "", what + ": " + std::strerror(error)};
}

}  // namespace

engine::Result<void> AtomicFile::Write(const std::filesystem::path& target, std::string_view text,
                                       FailAt failAt) {
  std::filesystem::path folder = target.parent_path();
  // A bare name such as "a.json" has no parent path; "." stands in for it here and when the folder
  // is synced.
  if (folder.empty()) folder = ".";
  std::string hidden = ".";  // appended: GCC 12 warns falsely (-Wrestrict) on "." + ...
  hidden += target.filename().string();
  // The temporary shares the target's folder because rename cannot cross file systems.
  hidden += ".tmp.XXXXXX";
  std::string pattern = (folder / hidden).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');

  int fd = ::mkstemp(name.data());
  if (fd < 0) return Failure(target, "cannot create a temporary file next to it", errno);
  const std::string temp(name.data());
  // Valid only while fd is open; the failures from close onwards unlink by themselves, so fd is
  // not closed twice.
  auto abandon = [&](const std::string& what, int error) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Failure(target, what, error);
  };

  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t written = failAt == FailAt::WRITE ? -1 : ::write(fd, data, left);
    if (written < 0) {
      if (failAt != FailAt::WRITE && errno == EINTR) continue;
      return abandon("cannot write", failAt == FailAt::WRITE ? EIO : errno);
    }
    // A write may take fewer bytes than asked: 4 of 10 leaves 6 for the next round.
    data += written;
    left -= static_cast<size_t>(written);
  }
  // Synced before the rename, or a power loss could leave the target's name on incomplete data.
  if (failAt == FailAt::SYNC || ::fsync(fd) != 0)
    return abandon("cannot flush to disk", failAt == FailAt::SYNC ? EIO : errno);
  if (::close(fd) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    return Failure(target, "cannot close", error);
  }
  if (failAt == FailAt::RENAME || ::rename(temp.c_str(), target.c_str()) != 0) {
    int error = failAt == FailAt::RENAME ? EIO : errno;
    ::unlink(temp.c_str());
    return Failure(target, "cannot replace", error);
  }
  // Make the rename itself durable.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

engine::Result<std::string> AtomicFile::Read(const std::filesystem::path& source) {
  std::error_code ignored;
  // Opening a folder read-only succeeds, so it is caught here.
  if (std::filesystem::is_directory(source, ignored))
    return engine::Error{source.string(), "", "is a folder, not a file"};
  const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure(source, "cannot open", errno);
  // Sized once from the file's length (the level database is megabytes), then read to its end
  // whatever the length said.
  std::string text;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) text.reserve(static_cast<size_t>(info.st_size));
  char chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    // Zero bytes means the end, so an empty file gives an empty string.
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      // Saved because close may overwrite errno.
      const int error = errno;
      ::close(fd);
      return Failure(source, "cannot read", error);
    }
    text.append(chunk, static_cast<size_t>(got));
  }
  ::close(fd);
  return text;
}

}  // namespace salvo
