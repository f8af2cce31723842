#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// A few secrets (tokens) by name, in a small file that only the user can read: it is written
// with mode 0600 (a fresh copy renamed over the old one, so it is never half written), and an
// existing file that others could read is tightened to 0600 when the store opens. A file owned
// by someone else is not trusted: it is neither read nor written.
//
// Values are never logged; reports name the file and the reason only. A store whose file
// cannot be read or written keeps working on the values in memory and reports that once.
class CredentialStore {
 public:
  using Warn = std::function<void(std::string_view line)>;

  // In memory only: nothing is read or written.
  CredentialStore();
  // `warn` empty: engine::Diagnostics.
  explicit CredentialStore(std::filesystem::path file, Warn warn = {});
  CredentialStore(const CredentialStore&) = delete;
  CredentialStore& operator=(const CredentialStore&) = delete;

  // Empty when absent.
  std::string GetString(std::string_view key) const;
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes what an earlier failure left unwritten. True when the file holds every value.
  bool Save();

  bool InMemory() const { return memoryOnly_; }
  // The last open or write failed; cleared when a later write succeeds.
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }
  const std::filesystem::path& File() const { return file_; }

 private:
  void Load();
  bool Write();
  void Fail(const std::string& what);
  void Report(const std::string& line) const;

  std::filesystem::path file_;
  Warn warn_;
  std::map<std::string, std::string, std::less<>> values_;
  bool memoryOnly_ = false;
  bool untrusted_ = false;  // the file is someone else's: leave it alone
  bool dirty_ = false;
  bool failed_ = false;
  bool reported_ = false;
  std::string error_;
};

}  // namespace engine
