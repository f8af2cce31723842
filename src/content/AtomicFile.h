#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace salvo {

// Reads and replaces whole files. Write puts the text in a temporary file in the target's
// folder, flushes it to disk, then renames it over the target, so the target is either the old
// file or the complete new one; a failed write removes the temporary and leaves the old file.
class AtomicFile {
 public:
  // A step that Write pretends fails; lets tests prove what a failure leaves behind.
  enum class FailAt { NEVER, WRITE, SYNC, RENAME };

  static engine::Result<void> Write(const std::filesystem::path& target, std::string_view text,
                                    FailAt failAt = FailAt::NEVER);
  // The whole file, or an error naming it.
  static engine::Result<std::string> Read(const std::filesystem::path& source);
};

}  // namespace salvo
