/*
 * Condenses play results into figures per level, keeps them as a JSON report and draws them as a
 * two-panel PNG-sized chart. PlayLine::Parse reads one printed line, Summarise folds many of them
 * into one series, and ToJson, Save and Load carry a report to disk and back. DrawBalanceChart
 * takes a report, and optionally an earlier one to compare, and draws win rates above steps left.
 * A negative value means "no value" throughout: it becomes null in the JSON and a gap in the
 * chart.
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

// Fixed(50.0, 0) gives "50". The buffer bounds the result at 47 characters.
std::string Fixed(double value, int digits) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

}  // namespace

std::optional<PlayLine> PlayLine::Parse(const std::string& text) {
  // Text that is not JSON comes back as discarded instead of throwing, so other output mixed in
  // with the results can be passed in and yields nullopt.
  json line = json::parse(text, nullptr, false);
  if (line.is_discarded() || !line.is_object()) return std::nullopt;
  // A missing field read with at(), or a field of the wrong type, throws and rejects the line as a
  // whole. The two fields read with value() may be absent and then count as 0.
  try {
    PlayLine play;
    play.level = line.at("level").get<int>();
    // Any result other than "won" counts as not won.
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

// The pointer leads into levels, so it is good only until that vector changes or goes away. Null
// means the series has no such level.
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

// Both ends of the range are included, and a level without a single line still gets its row. Say
// 10 plays are expected and 8 lines came, 6 of them clean wins with 2 stars each and 1 a win after
// a continue: the win rate is 6/10 = 0.6, the stars are 12/10 = 1.2, wonLater is 1, and the shots
// are averaged over the 8.
BalanceSeries BalanceReport::Summarise(const std::string& name, int first, int last, int expected,
                                       const std::vector<PlayLine>& lines, double recallSeconds) {
  BalanceSeries series;
  series.name = name;
  for (int level = first; level <= last; ++level) {
    LevelBalance b;
    b.level = level;
    double steps = 0.0;
    for (const PlayLine& line : lines) {
      if (line.level != level) continue;
      ++b.runs;
      // A win that needed a continue goes to wonLater and adds nothing to the win rate, the stars
      // or the steps left.
      const bool clean = line.won && line.continues == 0;
      if (clean) {
        ++b.wins;
        b.stars += line.stars;
        steps += line.stepsLeft;
      } else if (line.won) {
        ++b.wonLater;
      }
      // These fields hold sums until the divisions after the loop turn them into means;
      // longestShot stays a maximum.
      b.shots += line.shots;
      b.continues += line.continues;
      b.seconds += line.seconds;
      b.longestShot = std::max(b.longestShot, line.longestShot);
      // The shot times are printed to a hundredth of a second.
      if (line.longestShot >= recallSeconds - 0.01) ++b.recalled;
    }
    // A play that printed nothing (stopped by its time limit) is a play that was not won.
    const int plays = std::max(expected, b.runs);
    // Wins and stars are shared out over the expected plays, so a silent play lowers them. If more
    // lines came than expected, their number is used, which keeps the rate at 1 or below.
    if (plays > 0) {
      b.winRate = static_cast<double>(b.wins) / plays;
      b.stars /= plays;
    }
    // What a silent play did is unknown, so these means cover only the plays that reported.
    if (b.runs > 0) {
      b.shots /= b.runs;
      b.continues /= b.runs;
      b.seconds /= b.runs;
    }
    // Averaged over the clean wins alone. Without one there is no mean, and -1 tells that apart
    // from a true mean of 0.
    b.stepsLeft = b.wins > 0 ? steps / b.wins : -1.0;
    series.levels.push_back(b);
  }
  return series;
}

std::string BalanceReport::ToJson() const {
  json root;
  // For people to read: Load takes the range from first and last. The json type sorts its keys, so
  // the order of these assignments does not show in the file.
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
      // Rates keep three decimals and the other means two: 2 wins in 3 plays are written as 0.667.
      // A loaded report therefore holds the rounded figures.
      row["win_rate"] = std::round(b.winRate * 1000.0) / 1000.0;
      row["stars"] = std::round(b.stars * 100.0) / 100.0;
      row["shots"] = std::round(b.shots * 100.0) / 100.0;
      if (b.stepsLeft >= 0.0)
        row["steps_left"] = std::round(b.stepsLeft * 100.0) / 100.0;
      else
        row["steps_left"] = nullptr;
      row["continues"] = std::round(b.continues * 100.0) / 100.0;
      row["longest_shot"] = std::round(b.longestShot * 100.0) / 100.0;
      row["recalled_plays"] = b.recalled;
      row["seconds"] = std::round(b.seconds * 100.0) / 100.0;
      // Looked up with find because operator[] would insert, which a const method cannot do.
      // Negative bricks mean the counts are not known, and both are then written as null.
      auto found = content.find(b.level);
      const LevelContent held = found == content.end() ? LevelContent{} : found->second;
      if (held.bricks >= 0) {
        row["bricks"] = held.bricks;
        row["number_sum"] = held.numberSum;
      } else {
        row["bricks"] = nullptr;
        row["number_sum"] = nullptr;
      }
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
  // Moved on ahead of each read, so that the catch below can name the part that failed. Within the
  // rows it stays at the series' name.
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
    // The items come in alphabetical order of name, which may differ from the order before saving;
    // users of the series look them up by name with Find.
    for (const auto& [name, rows] : root.at("series").items()) {
      BalanceSeries s;
      s.name = name;
      place = "/series/" + name;
      // Brick counts belong to a level and not to a series, so the rows of all series fill the one
      // content map, and a later row for a level replaces an earlier one.
      for (const json& row : rows) {
        LevelBalance b;
        b.level = row.at("level").get<int>();
        b.runs = row.at("runs").get<int>();
        b.wins = row.at("wins").get<int>();
        b.wonLater = row.value("won_after_continue", 0);
        b.winRate = row.at("win_rate").get<double>();
        b.stars = row.value("stars", 0.0);
        b.shots = row.value("shots", 0.0);
        // Undoes what ToJson does with a level that had no clean win.
        b.stepsLeft = row.at("steps_left").is_null() ? -1.0 : row.at("steps_left").get<double>();
        b.continues = row.value("continues", 0.0);
        b.longestShot = row.value("longest_shot", 0.0);
        b.recalled = row.value("recalled_plays", 0);
        b.seconds = row.value("seconds", 0.0);
        // Reports from before the counts were kept have none.
        if (row.contains("bricks") && row.at("bricks").is_number_integer())
          report.content[b.level] = {row.at("bricks").get<int>(), row.at("number_sum").get<int>()};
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
  // The text goes to a neighbouring file first and is then renamed over the target, so a write
  // that fails midway leaves the previous report whole. The inner block closes the stream before
  // the rename.
  const std::filesystem::path staging = file.string() + ".tmp";
  {
    std::ofstream out(staging, std::ios::trunc);
    if (!out) return engine::Error{file.string(), "", "cannot be written"};
    out << ToJson();
    // Flushing pushes the buffered text out, so a full disk shows up here and not unnoticed in the
    // destructor.
    if (!out.flush()) return engine::Error{file.string(), "", "cannot be written"};
  }
  std::error_code ec;
  // The overload with an error code reports a failure through ec instead of throwing.
  std::filesystem::rename(staging, file, ec);
  if (ec) return engine::Error{file.string(), "", "cannot be written"};
  return {};
}

namespace {

// Sizes are in pixels. Downwards the panels cover 100 to 390 and 466 to 756, and the level numbers
// under the second end at 776, inside the height of 800. Each panel is 1280 - 70 - 24 = 1186 wide.
// A change to one height has to leave that sum within the image.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr float kLeft = 70.0f;
constexpr float kRight = 24.0f;
constexpr float kTitle = 64.0f;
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
const Color kMean = Color::Hex(0xff7a59);
// Ranges longer than this get the smoothed line, the mean over this many levels.
constexpr int SMOOTH_FROM = 100;
// Smoothed takes window / 2 levels on either side, so 5 means two before, the level itself and two
// after.
constexpr int SMOOTH_WINDOW = 5;

void Box(engine::Painter& p, Rect r, Color c) {
  const Vec2 corners[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  p.DrawQuad(nullptr, corners, c);
}

// Draws the line as a thin quad, since n is the normal scaled to half the width. From (0,0) to
// (10,0) at width 2, n is (0,1) and the corners are (0,1), (10,1), (10,-1) and (0,-1).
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

// Maps levels and values to pixels. Each level owns an equal slot and X gives its centre: for
// levels 1 to 10 in an area at 70 of width 1186, a slot is 118.6 wide and X(1) is 129.3. Y grows
// downwards, so 0 lies on the bottom edge and top on the upper one, and values outside that range
// are held at the edge. top must be above 0, as Y divides by it.
struct Panel {
  Rect area;
  int first = 1;
  int last = 1;
  double top = 1.0;
  float X(int level) const {
    const int count = std::max(1, last - first + 1);
    return area.x + (static_cast<float>(level - first) + 0.5f) * area.width / count;
  }
  float Y(double value) const {
    return area.y + area.height -
           static_cast<float>(std::clamp(value / top, 0.0, 1.0)) * area.height;
  }
  float Slot() const { return area.width / static_cast<float>(std::max(1, last - first + 1)); }
};

// Bars for `series`, side by side in each level's slot at `index` of `count`.
template <class Value>
void Bars(engine::Painter& p, const Panel& panel, const BalanceSeries& series, int index, int count,
          Color colour, Value value) {
  // The bars of a level share 80 % of its slot, centred on X. With a slot of 118.6 and two series
  // each bar gets 47.44, and the first starts 47.44 left of the centre.
  const float slot = panel.Slot();
  const float width = std::max(1.0f, slot * 0.8f / static_cast<float>(count));
  for (const LevelBalance& b : series.levels) {
    if (b.level < panel.first || b.level > panel.last) continue;
    const double v = value(b);
    // No value draws no bar; a true 0 also shows nothing, since its height is 0.
    if (v < 0.0) continue;
    const float x = panel.X(b.level) - slot * 0.4f + width * static_cast<float>(index);
    const float y = panel.Y(v);
    Box(p, Rect{x, y, width - 1.0f, panel.area.y + panel.area.height - y}, colour);
  }
}

// The mean of `value` over each level's `window` neighbours (levels without a value left out),
// for long ranges whose bars are too thin and too noisy to show the curve.
template <class Value>
BalanceSeries Smoothed(const BalanceSeries& series, int window, Value value) {
  BalanceSeries smooth;
  smooth.name = series.name;
  // Neighbours are counted by position in the series, and the window is cut short at both ends.
  // Values of 0.2, none and 0.6 average to 0.4, because only the two that exist are counted.
  const int half = window / 2;
  const int count = static_cast<int>(series.levels.size());
  for (int i = 0; i < count; ++i) {
    double sum = 0.0;
    int n = 0;
    for (int j = std::max(0, i - half); j <= std::min(count - 1, i + half); ++j) {
      const double v = value(series.levels[static_cast<size_t>(j)]);
      if (v < 0.0) continue;
      sum += v;
      ++n;
    }
    // The copy keeps the level number, which Polyline needs for the position. The mean goes into
    // winRate whichever field `value` read, so the result must be drawn with a function that reads
    // winRate.
    LevelBalance b = series.levels[static_cast<size_t>(i)];
    b.winRate = n > 0 ? sum / n : -1.0;
    smooth.levels.push_back(b);
  }
  return smooth;
}

// A line through `series`' points (levels without a value break it).
template <class Value>
void Polyline(engine::Painter& p, const Panel& panel, const BalanceSeries& series, Color colour,
              Value value, float dot = 5.0f) {
  std::optional<Vec2> previous;
  for (const LevelBalance& b : series.levels) {
    if (b.level < panel.first || b.level > panel.last) continue;
    const double v = value(b);
    if (v < 0.0) {
      // Forgetting the last point stops a line from being drawn across levels that have no value.
      previous.reset();
      continue;
    }
    const Vec2 at{panel.X(b.level), panel.Y(v)};
    if (previous) Line(p, *previous, at, 2.5f, colour);
    // The dot also keeps a level visible when both its neighbours lack a value and no line reaches
    // it.
    Box(p, Rect{at.x - dot * 0.5f, at.y - dot * 0.5f, dot, dot}, colour);
    previous = at;
  }
}

}  // namespace

// Picks the smallest round step whose labels stand at least `gap` pixels apart. With 200 levels on
// 1186 pixels a slot is 5.93: a step of 5 gives 29.65, too little for 44, and 10 gives 59.3, so
// the answer is 10.
int LabelStep(float slot, float gap) {
  static constexpr int STEPS[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000};
  for (int step : STEPS)
    if (static_cast<float>(step) * slot >= gap) return step;
  return 10000;
}

namespace {

// Draws the background, grid and labels of a panel. It must run before the bars and lines, which
// are painted over it.
void Frame(engine::Painter& p, const Panel& panel, int handMade, const std::string& title,
           const std::vector<std::pair<double, std::string>>& ticks) {
  // The hand-made part and the generated part on their own shades.
  const float split = handMade >= panel.last   ? panel.area.x + panel.area.width
                      : handMade < panel.first ? panel.area.x
                                               : panel.X(handMade) + panel.Slot() * 0.5f;
  // The split lies on the border between two slots, or on an end of the panel when the range is
  // all of one part; one of the two boxes then has no width.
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
  const float titleEnd = panel.area.x + p.MeasureText(title, 18.0f, false).x + 16.0f;
  const float right = panel.area.x + panel.area.width;
  // The parts are named above the panel, clear of the bars and of the title, with a tick where
  // they meet. A range that lies in one part names it at the panel's right end.
  const float above = panel.area.y - 18.0f;
  constexpr float LABEL_WIDTH = 200.0f;
  const Color handMadeColour = Color::Hex(0x8fa0e0);
  const Color generatedColour = Color::Hex(0xc09ae0);
  auto label = [&](const std::string& text, float x, Color colour, engine::TextAlign align) {
    Text(p, text, Rect{x, above - 9.0f, LABEL_WIDTH, 18.0f}, 14.0f, colour, align);
  };
  const float labelWidth = p.MeasureText("hand-made", 14.0f, false).x;
  const bool allHandMade = split >= right;
  const bool allGenerated = split <= panel.area.x;
  if (allHandMade) {
    label("hand-made", right - LABEL_WIDTH, handMadeColour, engine::TextAlign::Right);
  } else if (allGenerated) {
    label("generated", right - LABEL_WIDTH, generatedColour, engine::TextAlign::Right);
  } else {
    // Each name beside the tick, on the side of its part, where it does not cover the title.
    if (split - 6.0f - labelWidth >= titleEnd)
      label("hand-made", split - 6.0f - LABEL_WIDTH, handMadeColour, engine::TextAlign::Right);
    // Slides right past the title when the split lies beneath it, and the name is dropped if it
    // would then run over the panel's right edge.
    const float generatedAt = std::max(split + 6.0f, titleEnd);
    if (generatedAt + labelWidth <= right)
      label("generated", generatedAt, generatedColour, engine::TextAlign::Left);
    // The tick rises into the label band only where it clears the title.
    const float tickTop = split - 2.0f >= titleEnd ? above - 8.0f : panel.area.y;
    Line(p, {split, tickTop}, {split, panel.area.y + panel.area.height}, 2.0f, handMadeColour);
  }
  // Level numbers under the panel: multiples of a round step (1, 2, 5, 10, 20, 25, 50, ...)
  // at least MIN_LABEL_GAP apart, and the first level.
  constexpr float MIN_LABEL_GAP = 44.0f;
  const int step = LabelStep(panel.Slot(), MIN_LABEL_GAP);
  auto number = [&](int level) {
    Text(p, std::to_string(level),
         Rect{panel.X(level) - 20.0f, panel.area.y + panel.area.height + 2.0f, 40.0f, 18.0f}, 12.0f,
         kText, engine::TextAlign::Center);
  };
  number(panel.first);
  // Starts at the first multiple of step after the first level, so that level is not numbered
  // twice: 1 with step 10 leads to 10, and 10 leads to 20. A multiple too near the first label is
  // left out: from level 7 with slots of 5.93, level 10 is only 17.8 pixels away.
  for (int level = (panel.first / step + 1) * step; level <= panel.last; level += step)
    if (panel.X(level) - panel.X(panel.first) >= MIN_LABEL_GAP) number(level);
}

}  // namespace

engine::Result<void> DrawBalanceChart(const BalanceReport& report, const BalanceReport* before,
                                      const std::filesystem::path& file, int stepBudget) {
  engine::SpriteAtlas atlas;
  engine::CaptureBackend backend(kWidth, kHeight);
  engine::Painter* painter = backend.BeginFrame(kBack, atlas);
  if (!painter) return engine::Error{file.string(), "", "no offscreen surface to draw on"};
  engine::Painter& p = *painter;

  // A series that is absent leaves a null pointer, and its legend entry and marks are skipped. The
  // earlier report adds only its own abilities_off series.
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
  auto legend = [&](Color c, const std::string& label) {
    Box(p, Rect{x, 42.0f, 14.0f, 14.0f}, c);
    Text(p, label, Rect{x + 20.0f, 39.0f, 300.0f, 20.0f}, 15.0f, kText);
    // Moves x past the swatch, the measured text and a gap, so the next entry starts clear of this
    // one whatever the label's length.
    x += 30.0f + p.MeasureText(label, 15.0f, false).x + 24.0f;
  };
  // On a long range a line of the mean over a few levels shows the curve through the bars.
  const bool smooth = off && report.last - report.first + 1 > SMOOTH_FROM;
  if (off) legend(kOff, "abilities off");
  if (smooth) legend(kMean, "abilities off, mean of " + std::to_string(SMOOTH_WINDOW) + " levels");
  if (on) legend(kOn, "abilities on");
  if (was) legend(kBefore, "before (abilities off)");

  Panel wins{Rect{kLeft, kTitle + 36.0f, kWidth - kLeft - kRight, kPanel}, report.first,
             report.last, 1.0};
  Frame(p, wins, report.handMade, "Win rate per level",
        {{0.0, "0 %"}, {0.25, "25 %"}, {0.5, "50 %"}, {0.75, "75 %"}, {1.0, "100 %"}});
  // Counts only the series drawn as bars; "abilities on" is a line and takes no share of the slot.
  // index moves on just for a series that is present, so "off" fills the slot when it is alone and
  // stands right of "before" otherwise.
  const int bars = (off ? 1 : 0) + (was ? 1 : 0);
  int index = 0;
  auto rate = [](const LevelBalance& b) { return b.winRate; };
  if (was) Bars(p, wins, *was, index++, bars, kBefore, rate);
  if (off) Bars(p, wins, *off, index++, bars, kOff, rate);
  if (on) Polyline(p, wins, *on, kOn, rate);
  // The smoothed values ride in winRate.
  auto smoothed = [](const LevelBalance& b) { return b.winRate; };
  if (smooth) Polyline(p, wins, Smoothed(*off, SMOOTH_WINDOW, rate), kMean, smoothed, 2.0f);

  // Panel::Y divides by this, so a budget of 0 or less is raised to 1.
  const double budget = std::max(1, stepBudget);
  Panel steps{Rect{kLeft, wins.area.y + kPanel + kGap + 20.0f, kWidth - kLeft - kRight, kPanel},
              report.first, report.last, budget};
  std::vector<std::pair<double, std::string>> ticks;
  // About five even steps: a budget of 50 gives 0, 10, up to 50. For a budget below 5 the division
  // yields 0, and the max keeps the loop advancing by 1.
  for (int s = 0; s <= stepBudget; s += std::max(1, stepBudget / 5))
    ticks.push_back({static_cast<double>(s), std::to_string(s)});
  Frame(p, steps, report.handMade, "Mean steps left in a win (of " + Fixed(budget, 0) + ")", ticks);
  auto left = [](const LevelBalance& b) { return b.stepsLeft; };
  index = 0;
  if (was) Bars(p, steps, *was, index++, bars, kBefore, left);
  if (off) Bars(p, steps, *off, index++, bars, kOff, left);
  if (on) Polyline(p, steps, *on, kOn, left);
  // `left` picks the steps for the averaging, but the means come back in winRate, hence `smoothed`
  // for the drawing.
  if (smooth) Polyline(p, steps, Smoothed(*off, SMOOTH_WINDOW, left), kMean, smoothed, 2.0f);

  // The frame is saved while it is still open, and it is ended before the result is checked, so a
  // failed save closes it too.
  engine::Result<void> saved = backend.SaveFrame(file.string());
  backend.EndFrame();
  if (!saved.Ok())
    return engine::Error{file.string(), "", "cannot save the chart: " + saved.Error().message};
  return {};
}

}  // namespace salvo
