/*
 * Writes a level's result as one line of JSON and reads such a line back. ToJson joins the text by
 * hand in a fixed key order, while Parse leaves the reading to the JSON library and looks keys up
 * by name.
 */
#include "flow/LevelReport.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace salvo {

namespace {

// Two decimals, so a time read back is rounded: 1.239 returns as 1.24.
std::string Seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

std::string LevelReport::ToJson() const {
  return "{\"level\":" + std::to_string(level) + ",\"result\":\"" + (won ? "won" : "lost") +
         "\",\"shots\":" + std::to_string(shots) + ",\"steps_left\":" + std::to_string(stepsLeft) +
         ",\"stars\":" + std::to_string(stars) + ",\"continues\":" + std::to_string(continues) +
         ",\"seconds\":" + Seconds(seconds) + ",\"longest_shot\":" + Seconds(longestShot) + "}";
}

std::optional<LevelReport> LevelReport::Parse(const std::string& text) {
  using nlohmann::json;
  // With exceptions turned off here, malformed text comes back as a discarded value.
  json line = json::parse(text, nullptr, false);
  if (line.is_discarded() || !line.is_object()) return std::nullopt;
  // A missing key in at() or a value of the wrong type throws, and the whole line is then refused.
  try {
    LevelReport report;
    report.level = line.at("level").get<int>();
    report.won = line.at("result").get<std::string>() == "won";
    report.shots = line.at("shots").get<int>();
    report.stepsLeft = line.at("steps_left").get<int>();
    report.stars = line.at("stars").get<int>();
    report.continues = line.at("continues").get<int>();
    // The two times may be absent and then read as 0.
    report.seconds = line.value("seconds", 0.0);
    report.longestShot = line.value("longest_shot", 0.0);
    return report;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

}  // namespace salvo
