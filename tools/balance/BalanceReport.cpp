/*
 * Turns the result lines of many autoplay runs into figures per level, keeps them as JSON and
 * draws them as a chart. Summarise folds parsed lines into a series, and Save and Load move a
 * whole report to and from disk. DrawBalanceChart looks the series up by name and paints two
 * panels with the same helpers for frame, bars and line. A stepsLeft of -1 stands for no clean win
 * through all of this: it is null in the file and a gap in the chart.
 */
#include "balance/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Math.h"
#include "engine/render/CaptureBackend.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"

namespace salvo {

namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using nlohmann::json;

std::string Fixed(double value, int digits) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

}  // namespace

std::optional<PlayLine> PlayLine::Parse(const std::string& text) {
  // With exceptions switched off, text that is not JSON comes back as a discarded value, so
  // ordinary log output is turned away here cheaply.
  json line = json::parse(text, nullptr, false);
  if (line.is_discarded() || !line.is_object()) return std::nullopt;
  try {
    PlayLine play;
    // Fields read with at() are required: a missing one, or one of the wrong type, throws and
    // makes the whole line no result. The two read with value() may be missing and are then 0, but
    // a wrong type still throws.
    play.level = line.at("level").get<int>();
    play.won = line.at("result").get<std::string>() == "won";
    play.shots = line.at("shots").get<int>();
    play.stepsLeft = line.at("steps_left").get<int>();
    play.stars = line.at("stars").get<int>();
    play.continues = line.at("continues").get<int>();
    play.seconds = line.value("seconds", 0.0);
    play.longestShot = line.value("longest_shot", 0.0);
    return play;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

const LevelBalance* BalanceSeries::Find(int level) const {
  for (const LevelBalance& l : levels)
    if (l.level == level) return &l;
  return nullptr;
}

const BalanceSeries* BalanceReport::Find(const std::string& name) const {
  for (const BalanceSeries& s : series)
    if (s.name == name) return &s;
  return nullptr;
}

// Goes through all lines once per level, so each level of the range gets a row, in rising order,
// even when no play reported; lines for levels outside the range are left out. Sums gather in the
// fields that later hold the means.
BalanceSeries BalanceReport::Summarise(const std::string& name, int first, int last, int expected,
                                       const std::vector<PlayLine>& lines) {
  BalanceSeries series;
  series.name = name;
  for (int level = first; level <= last; ++level) {
    LevelBalance b;
    b.level = level;
    double steps = 0.0;
    for (const PlayLine& line : lines) {
      if (line.level != level) continue;
      ++b.runs;
      // A win after a continue goes to wonLater only: it adds no stars and no steps left, but its
      // shots, continues and seconds still count.
      const bool clean = line.won && line.continues == 0;
      if (clean) {
        ++b.wins;
        b.stars += line.stars;
        steps += line.stepsLeft;
      } else if (line.won) {
        ++b.wonLater;
      }
      b.shots += line.shots;
      b.continues += line.continues;
      b.seconds += line.seconds;
      b.longestShot = std::max(b.longestShot, line.longestShot);
    }
    // A play that printed nothing (stopped by its time limit) is a play that was not won.
    const int plays = std::max(expected, b.runs);
    if (plays > 0) {
      b.winRate = static_cast<double>(b.wins) / plays;
      b.stars /= plays;
    }
    if (b.runs > 0) {
      b.shots /= b.runs;
      b.continues /= b.runs;
      b.seconds /= b.runs;
    }
    // Steps are averaged over clean wins alone. Zero steps left is a real result, so "no win"
    // needs a value below zero.
    b.stepsLeft = b.wins > 0 ? steps / b.wins : -1.0;
    series.levels.push_back(b);
  }
  return series;
}

// The key names here are the ones Load asks for, so the two must change together. "levels" and
// "part" are for readers of the file; Load works from "first", "last" and "hand_made".
std::string BalanceReport::ToJson() const {
  json root;
  root["levels"] = std::to_string(first) + "-" + std::to_string(last);
  root["first"] = first;
  root["last"] = last;
  root["runs"] = runs;
  root["player"] = player;
  root["hand_made"] = handMade;
  root["series"] = json::object();
  for (const BalanceSeries& s : series) {
    json rows = json::array();
    for (const LevelBalance& b : s.levels) {
      json row;
      row["level"] = b.level;
      row["part"] = b.level <= handMade ? "hand-made" : "generated";
      row["runs"] = b.runs;
      row["wins"] = b.wins;
      row["won_after_continue"] = b.wonLater;
      // Rounded to three decimals, so 1 win in 3 is stored as 0.333; a report that was saved and
      // loaded again carries the rounded figures.
      row["win_rate"] = std::round(b.winRate * 1000.0) / 1000.0;
      row["stars"] = std::round(b.stars * 100.0) / 100.0;
      row["shots"] = std::round(b.shots * 100.0) / 100.0;
      if (b.stepsLeft >= 0.0)
        row["steps_left"] = std::round(b.stepsLeft * 100.0) / 100.0;
      else
        row["steps_left"] = nullptr;
      row["continues"] = std::round(b.continues * 100.0) / 100.0;
      row["longest_shot"] = std::round(b.longestShot * 100.0) / 100.0;
      row["seconds"] = std::round(b.seconds * 100.0) / 100.0;
      rows.push_back(row);
    }
    root["series"][s.name] = rows;
  }
  return root.dump(1) + "\n";
}

engine::Result<BalanceReport> BalanceReport::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return engine::Error{file.string(), "", "cannot be read"};
  std::stringstream text;
  text << in.rdbuf();
  json root = json::parse(text.str(), nullptr, false);
  if (root.is_discarded() || !root.is_object())
    return engine::Error{file.string(), "", "is not a balance report (not JSON)"};
  BalanceReport report;
  // Holds the path of the field being read, so that the single catch below can name the spot. It
  // has to be set before each read, or an error would be blamed on the field before.
  std::string place = "/first";
  try {
    report.first = root.at("first").get<int>();
    place = "/last";
    report.last = root.at("last").get<int>();
    place = "/runs";
    report.runs = root.at("runs").get<int>();
    place = "/hand_made";
    report.handMade = root.at("hand_made").get<int>();
    place = "/player";
    report.player = root.value("player", std::string("strong"));
    place = "/series";
    for (const auto& [name, rows] : root.at("series").items()) {
      BalanceSeries s;
      s.name = name;
      // Errors inside a series are reported by its name, not by row or field.
      place = "/series/" + name;
      for (const json& row : rows) {
        LevelBalance b;
        b.level = row.at("level").get<int>();
        b.runs = row.at("runs").get<int>();
        b.wins = row.at("wins").get<int>();
        b.wonLater = row.value("won_after_continue", 0);
        b.winRate = row.at("win_rate").get<double>();
        b.stars = row.value("stars", 0.0);
        b.shots = row.value("shots", 0.0);
        // Null is the written form of -1. The key itself must be there, unlike the optional
        // figures around it.
        b.stepsLeft = row.at("steps_left").is_null() ? -1.0 : row.at("steps_left").get<double>();
        b.continues = row.value("continues", 0.0);
        b.longestShot = row.value("longest_shot", 0.0);
        b.seconds = row.value("seconds", 0.0);
        s.levels.push_back(b);
      }
      report.series.push_back(std::move(s));
    }
  } catch (const json::exception&) {
    return engine::Error{file.string(), place, "missing or of the wrong type"};
  }
  return report;
}

engine::Result<void> BalanceReport::Save(const std::filesystem::path& file) const {
  // The text goes to a neighbour file first and is then renamed over the target, so a write that
  // fails half-way leaves an earlier report as it was. Being in the same folder keeps the rename
  // within one file system.
  const std::filesystem::path staging = file.string() + ".tmp";
  {
    std::ofstream out(staging, std::ios::trunc);
    if (!out) return engine::Error{file.string(), "", "cannot be written"};
    out << ToJson();
    // Flushed and checked here because a full disk may show only when buffered text is written
    // out. The stream closes at the end of this block, before the rename.
    if (!out.flush()) return engine::Error{file.string(), "", "cannot be written"};
  }
  std::error_code ec;
  std::filesystem::rename(staging, file, ec);
  if (ec) return engine::Error{file.string(), "", "cannot be written"};
  return {};
}

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr float kLeft = 70.0f;
constexpr float kRight = 24.0f;
constexpr float kTitle = 64.0f;
// The two panels share this height. The upper one spans y 100 to 390 and the lower one 466 to 756;
// the level numbers below it end at 776, inside the 800 of kHeight.
constexpr float kPanel = 290.0f;
constexpr float kGap = 56.0f;

const Color kBack = Color::Hex(0x0b0d1c);
const Color kText = Color::Hex(0xe8ecff);
const Color kGrid = Color::Hex(0x2a3060);
const Color kHandMade = Color::Hex(0x18204a);
const Color kGenerated = Color::Hex(0x231a38);
const Color kOff = Color::Hex(0x4fc3f7);
const Color kOn = Color::Hex(0xffd23f);
const Color kBefore = Color::Hex(0xb0b6d0, 0.55f);

void Box(engine::Painter& p, Rect r, Color c) {
  const Vec2 corners[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  p.DrawQuad(nullptr, corners, c);
}

// Draws the line as a thin quad: n is perpendicular to the direction and half the width long, so a
// level line of width 2.5 reaches 1.25 to either side.
void Line(engine::Painter& p, Vec2 a, Vec2 b, float width, Color c) {
  const Vec2 d = (b - a).Normalized();
  const Vec2 n{-d.y * width * 0.5f, d.x * width * 0.5f};
  const Vec2 corners[4] = {a + n, b + n, b - n, a - n};
  p.DrawQuad(nullptr, corners, c);
}

void Text(engine::Painter& p, const std::string& s, Rect r, float size, Color c,
          engine::TextAlign align = engine::TextAlign::Left) {
  p.DrawText(s, r, size, c, align, engine::TextVAlign::Middle, false);
}

// Maps levels and values to pixels within area. Each level owns a slot of equal width, and value 0
// lies on the bottom edge with `top` on the upper one. top must be above zero, as Y divides by it.
struct Panel {
  Rect area;
  int first = 1;
  int last = 1;
  double top = 1.0;
  float X(int level) const {
    const int count = std::max(1, last - first + 1);
    // The half puts the point in the middle of the slot: for levels 1-60 on 1186 pixels a slot is
    // about 19.8 wide, and level 1 sits about 9.9 from the left edge.
    return area.x + (static_cast<float>(level - first) + 0.5f) * area.width / count;
  }
  float Y(double value) const {
    // Clamped, so a value above top stops at the upper edge instead of leaving the panel.
    return area.y + area.height -
           static_cast<float>(std::clamp(value / top, 0.0, 1.0)) * area.height;
  }
  float Slot() const { return area.width / static_cast<float>(std::max(1, last - first + 1)); }
};

// Bars for `series`, side by side in each level's slot at `index` of `count`.
template <class Value>
void Bars(engine::Painter& p, const Panel& panel, const BalanceSeries& series, int index, int count,
          Color colour, Value value) {
  const float slot = panel.Slot();
  // The bars of a slot share 80 % of it, which leaves a gap between levels; starting 0.4 of a slot
  // left of the middle centres the group.
  const float width = std::max(1.0f, slot * 0.8f / static_cast<float>(count));
  for (const LevelBalance& b : series.levels) {
    if (b.level < panel.first || b.level > panel.last) continue;
    const double v = value(b);
    if (v < 0.0) continue;
    const float x = panel.X(b.level) - slot * 0.4f + width * static_cast<float>(index);
    const float y = panel.Y(v);
    Box(p, Rect{x, y, width - 1.0f, panel.area.y + panel.area.height - y}, colour);
  }
}

// A line through `series`' points (levels without a value break it).
template <class Value>
void Polyline(engine::Painter& p, const Panel& panel, const BalanceSeries& series, Color colour,
              Value value) {
  // The last point drawn, or nothing at the start and after a gap, so that no line bridges levels
  // without a value.
  std::optional<Vec2> previous;
  for (const LevelBalance& b : series.levels) {
    if (b.level < panel.first || b.level > panel.last) continue;
    const double v = value(b);
    if (v < 0.0) {
      previous.reset();
      continue;
    }
    const Vec2 at{panel.X(b.level), panel.Y(v)};
    if (previous) Line(p, *previous, at, 2.5f, colour);
    Box(p, Rect{at.x - 2.5f, at.y - 2.5f, 5.0f, 5.0f}, colour);
    previous = at;
  }
}

void Frame(engine::Painter& p, const Panel& panel, int handMade, const std::string& title,
           const std::vector<std::pair<double, std::string>>& ticks) {
  // The hand-made part and the generated part on their own shades.
  const float split = handMade >= panel.last   ? panel.area.x + panel.area.width
                      : handMade < panel.first ? panel.area.x
                                               : panel.X(handMade) + panel.Slot() * 0.5f;
  Box(p, Rect{panel.area.x, panel.area.y, split - panel.area.x, panel.area.height}, kHandMade);
  Box(p, Rect{split, panel.area.y, panel.area.x + panel.area.width - split, panel.area.height},
      kGenerated);
  for (const auto& [value, label] : ticks) {
    const float y = panel.Y(value);
    Line(p, {panel.area.x, y}, {panel.area.x + panel.area.width, y}, 1.0f, kGrid);
    Text(p, label, Rect{0.0f, y - 10.0f, kLeft - 8.0f, 20.0f}, 14.0f, kText,
         engine::TextAlign::Right);
  }
  Text(p, title, Rect{panel.area.x, panel.area.y - 30.0f, 400.0f, 26.0f}, 18.0f, kText);
  // The parts are named above the panel, clear of the bars, with a tick where they meet.
  const float above = panel.area.y - 18.0f;
  if (split > panel.area.x + 40.0f)
    Text(p, "hand-made", Rect{split - 206.0f, above - 9.0f, 200.0f, 18.0f}, 14.0f,
         Color::Hex(0x8fa0e0), engine::TextAlign::Right);
  if (split < panel.area.x + panel.area.width - 80.0f)
    Text(p, "generated", Rect{split + 6.0f, above - 9.0f, 200.0f, 18.0f}, 14.0f,
         Color::Hex(0xc09ae0));
  if (split > panel.area.x && split < panel.area.x + panel.area.width)
    Line(p, {split, above - 8.0f}, {split, panel.area.y + panel.area.height}, 2.0f,
         Color::Hex(0x8fa0e0));
  // Level numbers under the panel, as many as fit.
  const int count = panel.last - panel.first + 1;
  // Leaves about 28 pixels for each number. Sixty levels on 1186 pixels give ceil(1.42) = 2, so
  // every second level is named; the last one always is.
  const int every = std::max(1, static_cast<int>(std::ceil(count * 28.0f / panel.area.width)));
  for (int level = panel.first; level <= panel.last; ++level) {
    if ((level - panel.first) % every != 0 && level != panel.last) continue;
    Text(p, std::to_string(level),
         Rect{panel.X(level) - 20.0f, panel.area.y + panel.area.height + 2.0f, 40.0f, 18.0f}, 12.0f,
         kText, engine::TextAlign::Center);
  }
}

}  // namespace

engine::Result<void> DrawBalanceChart(const BalanceReport& report, const BalanceReport* before,
                                      const std::filesystem::path& file, int stepBudget) {
  engine::SpriteAtlas atlas;
  engine::CaptureBackend backend(kWidth, kHeight);
  engine::Painter* painter = backend.BeginFrame(kBack, atlas);
  if (!painter) return engine::Error{file.string(), "", "no offscreen surface to draw on"};
  engine::Painter& p = *painter;

  // These names must match the ones the series were summarised under. A series that is not found
  // is left out of legend and panels.
  const BalanceSeries* off = report.Find("abilities_off");
  const BalanceSeries* on = report.Find("abilities_on");
  const BalanceSeries* was = before ? before->Find("abilities_off") : nullptr;

  Text(p,
       "Salvo balance: levels " + std::to_string(report.first) + "-" + std::to_string(report.last) +
           ", " + std::to_string(report.runs) + " plays each, " + report.player +
           " player; a win is a win without a continue",
       Rect{kLeft, 8.0f, kWidth - kLeft - kRight, 28.0f}, 20.0f, kText);
  // The legend.
  float x = kLeft;
  // Each entry moves x on by its measured label, so a missing series leaves no hole in the legend.
  auto legend = [&](Color c, const std::string& label) {
    Box(p, Rect{x, 42.0f, 14.0f, 14.0f}, c);
    Text(p, label, Rect{x + 20.0f, 39.0f, 300.0f, 20.0f}, 15.0f, kText);
    x += 30.0f + p.MeasureText(label, 15.0f, false).x + 24.0f;
  };
  if (off) legend(kOff, "abilities off");
  if (on) legend(kOn, "abilities on");
  if (was) legend(kBefore, "before (abilities off)");

  Panel wins{Rect{kLeft, kTitle + 36.0f, kWidth - kLeft - kRight, kPanel}, report.first,
             report.last, 1.0};
  Frame(p, wins, report.handMade, "Win rate per level",
        {{0.0, "0 %"}, {0.25, "25 %"}, {0.5, "50 %"}, {0.75, "75 %"}, {1.0, "100 %"}});
  // Only the two "off" series are bars and share a slot; "on" is a line and takes no room. The
  // earlier run gets index 0 and so stands left of the current one.
  const int bars = (off ? 1 : 0) + (was ? 1 : 0);
  int index = 0;
  auto rate = [](const LevelBalance& b) { return b.winRate; };
  if (was) Bars(p, wins, *was, index++, bars, kBefore, rate);
  if (off) Bars(p, wins, *off, index++, bars, kOff, rate);
  if (on) Polyline(p, wins, *on, kOn, rate);

  // At least 1, because it becomes the panel's top and Y divides by it.
  const double budget = std::max(1, stepBudget);
  Panel steps{Rect{kLeft, wins.area.y + kPanel + kGap + 20.0f, kWidth - kLeft - kRight, kPanel},
              report.first, report.last, budget};
  std::vector<std::pair<double, std::string>> ticks;
  // Aims at five intervals: a budget of 30 gives ticks 0, 6, 12 and so on to 30. Below 5 the
  // division gives 0, and the step of 1 keeps the loop moving.
  for (int s = 0; s <= stepBudget; s += std::max(1, stepBudget / 5))
    ticks.push_back({static_cast<double>(s), std::to_string(s)});
  Frame(p, steps, report.handMade, "Mean steps left in a win (of " + Fixed(budget, 0) + ")", ticks);
  auto left = [](const LevelBalance& b) { return b.stepsLeft; };
  index = 0;
  if (was) Bars(p, steps, *was, index++, bars, kBefore, left);
  if (off) Bars(p, steps, *off, index++, bars, kOff, left);
  if (on) Polyline(p, steps, *on, kOn, left);

  // The result is kept and looked at after EndFrame, so the frame is ended whether or not saving
  // worked.
  engine::Result<void> saved = backend.SaveFrame(file.string());
  backend.EndFrame();
  if (!saved.Ok())
    return engine::Error{file.string(), "", "cannot save the chart: " + saved.Error().message};
  return {};
}

}  // namespace salvo
