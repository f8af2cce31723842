// The credentials file of the data folder: whatever it holds, the store opens (in memory when
// the file is unreadable) and a token written after opening reads back.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>

#include "engine/platform/CredentialStore.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file =
      salvo::fuzz::ScratchFolder().Write("credentials.json", salvo::fuzz::Text(data, size));
  chmod(file.c_str(), 0600);
  engine::CredentialStore store(file, [](std::string_view) {});
  store.GetString("accessToken");
  store.SetString("refreshToken", "r");
  salvo::fuzz::Check(store.GetString("refreshToken") == "r");
  return 0;
}
