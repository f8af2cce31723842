/*
 * Checks that credentials survive on disk while staying private to the user. The tests prepare the
 * file in various states, such as readable by others, cut short, replaced by a link or owned by
 * another user, then open a store on it and look at its values, the file's mode and the warnings.
 * A store that cannot use its file must go on working in memory. The secret is searched for in
 * whatever the store reports, since it must not leak through a message.
 */
#include "engine/platform/CredentialStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::CredentialStore;
using salvo::testing::TempFolder;

// Distinctive enough that finding it in a message can only mean that the value leaked.
constexpr const char* kSecret = "s3cr3t-token-value";

// Gives the permission bits, or 0xFFFF when the file cannot be examined, a value that no masked
// mode can equal.
unsigned ModeOf(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 0777 : 0xFFFFu;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CredentialStoreTest : public ::testing::Test {
 protected:
  TempFolder dir{"salvo-cred"};
  fs::path file = dir / "data" / "credentials.json";
  std::vector<std::string> lines;

  // The callback writes into this fixture, so a store that uses it must not outlive the test.
  CredentialStore::Warn Collect() {
    return [this](std::string_view line) { lines.emplace_back(line); };
  }
  void ExpectNoSecretReported() const {
    for (const std::string& line : lines)
      EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
  }
};

TEST_F(CredentialStoreTest, ValuesSurviveAReopenInAFileOnlyTheUserCanRead) {
  // The umask belongs to the whole process, so it is put back once the store has written. With 0
  // it removes no bits, which leaves the store itself answerable for the mode.
  mode_t old = ::umask(0);  // the file's mode must not depend on the umask
  {
    CredentialStore store(file, Collect());
    store.SetString("accessToken", kSecret);
    store.SetString("refreshToken", "second");
    store.SetString("gone", "x");
    store.DeleteKey("gone");
  }
  ::umask(old);
  EXPECT_EQ(ModeOf(file), 0600u);
  CredentialStore store(file, Collect());
  EXPECT_EQ(store.GetString("accessToken"), kSecret);
  EXPECT_EQ(store.GetString("refreshToken"), "second");
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetString("never"), "");
  EXPECT_TRUE(lines.empty());
  // Nothing but the file itself is left in the folder (no temporaries).
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);

  store.DeleteAll();
  // A second store reads the file again, so this shows that the deletion reached the disk and not
  // just the first store's memory.
  EXPECT_FALSE(CredentialStore(file, Collect()).HasKey("accessToken"));
}

TEST_F(CredentialStoreTest, AFileOthersCanReadIsTightenedOnOpen) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << R"({"accessToken":")" << kSecret << R"("})";
  // Set explicitly, because the mode of a newly created file depends on the umask.
  fs::permissions(file, fs::perms(0644));
  CredentialStore store(file, Collect());
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(store.GetString("accessToken"), kSecret);
  EXPECT_FALSE(store.Failed());
  ASSERT_EQ(lines.size(), 1u);
  // The warning names the mode that was found, not the one it was changed to.
  EXPECT_NE(lines[0].find("0644"), std::string::npos) << lines[0];
  ExpectNoSecretReported();
}

TEST_F(CredentialStoreTest, AnUnwritableStoreKeepsSecretsInMemoryAndNeverPrintsThem) {
  std::ofstream(dir / "blocker") << "x";
  ::testing::internal::CaptureStderr();
  {
    // The store is closed before the capture ends, so that anything it prints while closing is
    // caught as well.
    CredentialStore store(dir / "blocker" / "credentials.json");  // reports on standard error
    store.SetString("accessToken", kSecret);
    store.SetString("refreshToken", kSecret);
    EXPECT_TRUE(store.Failed());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetString("accessToken"), kSecret);
    EXPECT_EQ(store.Error().find(kSecret), std::string::npos);
  }
  std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed.find(kSecret), std::string::npos) << printed;
  // Two failed writes and a failed save still make just one line.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
}

TEST_F(CredentialStoreTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  fs::create_directories(file.parent_path());
  // The value is left without quotes and the object without its end, so this is not valid JSON,
  // yet the secret is in it.
  std::ofstream(file) << "{\"accessToken\": " << kSecret;  // cut short
  // With the mode already private, the one expected warning can only be about the contents.
  fs::permissions(file, fs::perms(0600));
  CredentialStore store(file, Collect());
  EXPECT_FALSE(store.HasKey("accessToken"));
  fs::path aside = file;
  aside += ".corrupt";
  // The old contents are moved aside rather than thrown away, so they can still be recovered by
  // hand.
  EXPECT_NE(ReadFile(aside).find(kSecret), std::string::npos);
  ASSERT_EQ(lines.size(), 1u);
  ExpectNoSecretReported();
  store.SetString("accessToken", "fresh");
  EXPECT_EQ(CredentialStore(file, Collect()).GetString("accessToken"), "fresh");
}

TEST_F(CredentialStoreTest, ALinkInPlaceOfTheFileIsNotFollowed) {
  fs::create_directories(file.parent_path());
  fs::path elsewhere = dir / "elsewhere.json";
  std::ofstream(elsewhere) << R"({"accessToken":"planted"})";
  // If the link were followed, opening would read the planted token and writing would change a
  // file somewhere else.
  fs::create_symlink(elsewhere, file);
  CredentialStore store(file, Collect());
  EXPECT_FALSE(store.HasKey("accessToken"));
  EXPECT_EQ(lines.size(), 1u);
  store.SetString("accessToken", kSecret);
  // The write replaced the link with a private file; the linked file is untouched.
  EXPECT_EQ(ReadFile(elsewhere), R"({"accessToken":"planted"})");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(ModeOf(file), 0600u);
}

TEST_F(CredentialStoreTest, AFileOwnedBySomeoneElseIsNeitherReadNorReplaced) {
  // Changing a file's owner needs root, so an ordinary user's run skips this test.
  if (!salvo::testing::RunningAsRoot()) GTEST_SKIP() << "needs root to hand a file to another user";
  fs::create_directories(file.parent_path());
  const std::string planted = R"({"accessToken":"planted"})";
  std::ofstream(file) << planted;
  fs::permissions(file, fs::perms(0644));
  ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
  CredentialStore store(file, Collect());
  EXPECT_TRUE(store.Failed());
  EXPECT_FALSE(store.HasKey("accessToken"));
  store.SetString("accessToken", kSecret);
  // The value is served from memory, while the checks that follow show the foreign file unchanged
  // in both contents and mode.
  EXPECT_EQ(store.GetString("accessToken"), kSecret);
  EXPECT_EQ(ReadFile(file), planted);
  EXPECT_EQ(ModeOf(file), 0644u);  // not ours to change
  EXPECT_EQ(lines.size(), 1u);
  ExpectNoSecretReported();
}

// A store made without a path counts as working: saving succeeds though there is nowhere to save
// to.
TEST_F(CredentialStoreTest, InMemoryStoreWritesNothing) {
  CredentialStore store;
  store.SetString("accessToken", kSecret);
  EXPECT_EQ(store.GetString("accessToken"), kSecret);
  EXPECT_TRUE(store.InMemory());
  EXPECT_FALSE(store.Failed());
  EXPECT_TRUE(store.Save());
}

}  // namespace
