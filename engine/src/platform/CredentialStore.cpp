/*
 * Keeps string values by key in memory and mirrors them to a private JSON file. The file
 * constructor runs Load once; after that reads come from values_, and a change sets dirty_ and
 * calls Write, which replaces the whole file. Problems go through Fail, which records the error
 * while the values stay usable in memory. untrusted_ bars Write from replacing a file whose kind,
 * owner or size Load refused, or an unreadable one it could not move aside. A default-constructed
 * store touches no disk.
 */
#include "engine/platform/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Diagnostics.h"
#include "engine/platform/DataFolder.h"

namespace engine {

namespace {

constexpr mode_t kPrivate = S_IRUSR | S_IWUSR;  // 0600
constexpr size_t kMaxFileSize = 1 << 20;        // tokens are small; anything bigger is not ours

// Reads errno, so call it before anything else that may change it.
std::string Errno(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// The mask drops the file type bits: st_mode 0100640 gives "0640".
std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// Closes a descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

CredentialStore::CredentialStore() : memoryOnly_(true) {}

CredentialStore::CredentialStore(std::filesystem::path file, Warn warn)
    : file_(std::move(file)), warn_(std::move(warn)) {
  Load();
}

void CredentialStore::Load() {
  std::string reason;
  if (file_.empty()) {
    Fail("no file given");
    return;
  }
  if (!DataFolder::Ensure(file_.parent_path(), reason)) {
    Fail(reason);
    return;
  }
  Fd in;
  // O_NOFOLLOW makes open fail if the last path part is a symlink. The checks below use this
  // descriptor, not the path, so they hold for the very file that is read.
  in.fd = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in.fd < 0) {
    if (errno != ENOENT) Fail(Errno("cannot open"));
    return;  // nothing stored yet
  }
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) {
    Fail(Errno("cannot inspect"));
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    untrusted_ = true;
    Fail("not a regular file");
    return;
  }
  if (st.st_uid != ::geteuid()) {
    untrusted_ = true;
    Fail("owned by another user; not used");
    return;
  }
  if ((st.st_mode & 077) != 0) {  // group or others may read or write it
    if (::fchmod(in.fd, kPrivate) == 0) {
      Report("credential store " + file_.string() + ": permissions were " + Octal(st.st_mode) +
             ", tightened to 0600");
    } else {
      Fail(Errno("cannot make it private"));
    }
  }
  if (st.st_size < 0 || static_cast<size_t>(st.st_size) > kMaxFileSize) {
    Fail("too large to be a credential file; left as it is");
    untrusted_ = true;
    return;
  }
  std::string text(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < text.size()) {
    ssize_t n = ::read(in.fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  text.resize(got);
  // With exceptions off, bad JSON gives a discarded value, which is not an object. An empty file
  // or a top-level array ends up in the same !ok branch below.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  bool ok = doc.is_object();
  if (ok) {
    std::vector<std::pair<std::string, std::string>> unreadable;
    for (const auto& [key, value] : doc.items()) {
      if (value.is_string()) {
        values_[key] = value.get<std::string>();
      } else {
        unreadable.emplace_back(
            key, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      }
    }
    // A value that is not a text is kept aside as its JSON text, so the next write does not
    // drop it unseen.
    for (const auto& [key, json] : unreadable) {
      std::string aside;
      // Example: {"a": 5} leaves no "a" in values_ but stores "a.corrupt.1" with the text 5; if
      // that name is taken in memory or in the file, "a.corrupt.2" is tried.
      for (int n = 1;; ++n) {
        aside = key + ".corrupt." + std::to_string(n);
        if (values_.find(aside) == values_.end() && !doc.contains(aside)) break;
      }
      values_[aside] = json;
      dirty_ = true;
      Report("credential store " + file_.string() + ": \"" + key +
             "\" is not a text; kept it as \"" + aside + "\"");
    }
  }
  if (!ok) {
    // Keep the unreadable file (it may still hold something) and start clean on the next write.
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    Report("credential store " + file_.string() + ": unreadable" +
           (ec ? std::string(", left in place") : ", kept as " + aside.string()));
    // The old file still sits at file_, and a write would rename over it.
    if (ec) untrusted_ = true;
  }
}

// A missing key and a stored empty text both give an empty string; HasKey tells them apart.
std::string CredentialStore::GetString(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

void CredentialStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
  dirty_ = true;
  Write();
}

bool CredentialStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void CredentialStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
  Write();
}

void CredentialStore::DeleteAll() {
  values_.clear();
  dirty_ = true;
  Write();
}

bool CredentialStore::Save() {
  return Write();
}

bool CredentialStore::Write() {
  if (memoryOnly_) {
    dirty_ = false;
    return true;
  }
  // With nothing pending, the answer is whether an earlier failure still stands.
  if (!dirty_) return !failed_;
  if (untrusted_) return false;
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_)
    doc[key] = value;
  // Tokens are ASCII; a value that is not UTF-8 is stored with replacement characters rather
  // than stopping the game (the exact value stays in memory for this run).
  std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  std::string reason;
  if (!DataFolder::Ensure(file_.parent_path(), reason)) {
    Fail(reason);
    return false;
  }
  std::string temp = file_.string() + ".XXXXXX";
  Fd out;
  // mkstemp fills in the X's in place. The temporary file lies beside file_, so the rename stays
  // within one folder and swaps old for new in one step.
  out.fd = ::mkstemp(temp.data());  // made with 0600 whatever the umask
  if (out.fd < 0) {
    Fail(Errno("cannot write"));
    return false;
  }
  // fsync comes before the rename, so that a power cut does not leave file_ naming data that had
  // not reached the disk.
  bool ok = ::fchmod(out.fd, kPrivate) == 0 && WriteAll(out.fd, text) && ::fsync(out.fd) == 0;
  if (ok) {
    ok = ::close(out.fd) == 0;
    // Closed by hand to see the result; -1 keeps the destructor from closing that number a second
    // time.
    out.fd = -1;
  }
  if (ok) ok = ::rename(temp.c_str(), file_.c_str()) == 0;
  if (!ok) {
    std::string why = Errno("cannot write");
    ::unlink(temp.c_str());
    Fail(why);
    return false;
  }
  // Make the rename itself durable.
  Fd folder;
  // Best effort: the new file is already in place, so a failure here does not fail the write.
  folder.fd = ::open(file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder.fd >= 0) ::fsync(folder.fd);
  dirty_ = false;
  failed_ = false;
  error_.clear();
  return true;
}

void CredentialStore::Fail(const std::string& what) {
  failed_ = true;
  error_ = what;
  // error_ follows the latest failure, but this warning goes out once per store: a successful
  // Write clears failed_, not reported_.
  if (reported_) return;
  reported_ = true;
  Report("credential store " + (file_.empty() ? std::string("(none)") : file_.string()) + ": " +
         what + "; values are kept in memory for this run");
}

void CredentialStore::Report(const std::string& line) const {
  if (warn_) {
    warn_(line);
  } else {
    Diagnostics::Warn(line);
  }
}

}  // namespace engine
