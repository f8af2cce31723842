/*
 * Replaces a file in one step and reads a file whole, turning each failure into an error that
 * names the path the caller asked for, not the temporary one. Once the temporary exists, every
 * failing step unlinks it before returning. The target is untouched until the rename, which is the
 * point where the new text takes over.
 */
#include "content/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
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
  // A bare name such as "a.json" has no parent, so "." stands in for the folder that is opened and
  // synced later.
  if (folder.empty()) folder = ".";
  std::string hidden = ".";  // appended: GCC 12 warns falsely (-Wrestrict) on "." + ...
  hidden += target.filename().string();
  hidden += ".tmp.XXXXXX";
  std::string pattern = (folder / hidden).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');

  int fd = ::mkstemp(name.data());
  if (fd < 0) return Failure(target, "cannot create a temporary file next to it", errno);
  const std::string temp(name.data());
  // The error number comes in as an argument because close and unlink may overwrite errno.
  auto abandon = [&](const std::string& what, int error) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Failure(target, what, error);
  };

  const char* data = text.data();
  size_t left = text.size();
  // A write may take fewer bytes than asked: if 6 of 10 go out, the loop goes on with the last 4.
  while (left > 0) {
    ssize_t written = failAt == FailAt::WRITE ? -1 : ::write(fd, data, left);
    if (written < 0) {
      if (failAt != FailAt::WRITE && errno == EINTR) continue;
      return abandon("cannot write", failAt == FailAt::WRITE ? EIO : errno);
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  if (failAt == FailAt::SYNC || ::fsync(fd) != 0)
    return abandon("cannot flush to disk", failAt == FailAt::SYNC ? EIO : errno);
  // After a failed close the descriptor must not be closed again, so this path does not use
  // abandon.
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
  // The target is already replaced here, so a folder that cannot be opened or synced does not fail
  // the write.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

engine::Result<std::string> AtomicFile::Read(const std::filesystem::path& source) {
  std::error_code ignored;
  if (std::filesystem::is_directory(source, ignored))
    return engine::Error{source.string(), "", "is a folder, not a file"};
  std::ifstream in(source, std::ios::binary);
  if (!in) return Failure(source, "cannot open", errno);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // An empty file sets the fail bit of buffer, not the bad bit of in, so it reads as an empty
  // string.
  if (in.bad()) return Failure(source, "cannot read", errno);
  return buffer.str();
}

}  // namespace salvo
