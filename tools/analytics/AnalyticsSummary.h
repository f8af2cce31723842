#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace salvo::analytics {

// What a data folder's analytics files hold: for each of the three sinks (by the name of its
// file, "ad_network", "analytics_service", "social") the number of events of each name, over
// the sink's rotated files and its current one.
//
// A last line without its line break is a line a killed run was writing: it is skipped without
// a word. Any other line that is not an event ({"event": "...", ...}) is skipped and named in
// `warnings` by its file and line number. A sink with no file counts nothing.
struct Summary {
  nlohmann::ordered_json counts;
  std::vector<std::string> warnings;
  int tornLines = 0;
};

// Errors: the folder is missing or not a folder, a file cannot be read.
engine::Result<Summary> Summarise(const std::filesystem::path& dataDir);

}  // namespace salvo::analytics
