/*
 * Turns JSON settings into a checked Configs object. Load starts from the defaults in the class
 * and applies the settings file, then the optional local file, then the client secret from the
 * environment, so a later source wins. For a file, ApplyFile parses the text and
 * ConfigsReader::Apply looks up its keys in one table, which tells the type, the target member and
 * the allowed range. The small readers above it return an empty optional on success or a Problem,
 * and the first Problem ends the load. InFile then adds the file name, and the half-filled Configs
 * is dropped.
 */
#include "content/Configs.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <variant>

#include "content/JsonText.h"
#include "content/PhysicsLayers.h"
#include "engine/platform/AssetFolder.h"
#include "model/FieldGeometry.h"
#include "util/Quoted.h"

namespace salvo {

using Json = nlohmann::ordered_json;

namespace {

// A problem in a settings document, without the file name (the caller adds it). Messages name
// fields only, never values: the local file holds the client secret.
struct Problem {
  // Empty when the document as a whole is wrong; InFile then leaves the place out of the error.
  std::string field;
  std::string message;
};

// Signed and unsigned values are tested apart, because a huge unsigned number read as int64 could
// wrap to a negative one and pass. 3000000000 is refused as out of range, and 5.0 is refused as
// not an integer. `out` is written only on success.
std::optional<Problem> ReadInt(const Json& j, const std::string& field, int& out) {
  if (!j.is_number_integer()) return Problem{field, "expected an integer"};
  bool fits = j.is_number_unsigned()
                  ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                  : j.get<std::int64_t>() >= INT32_MIN && j.get<std::int64_t>() <= INT32_MAX;
  if (!fits) return Problem{field, "integer out of range"};
  out = static_cast<int>(j.get<std::int64_t>());
  return std::nullopt;
}

// Whole numbers are accepted too, so 15 works for a float setting. The size is tested on the
// double before the cast: 1e39 is a finite double but does not fit a float.
std::optional<Problem> ReadFloat(const Json& j, const std::string& field, float& out) {
  if (!j.is_number()) return Problem{field, "expected a number"};
  double v = j.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return Problem{field, "number out of range"};
  out = static_cast<float>(v);
  return std::nullopt;
}

// The bounds a setting must keep for the game to stay playable, e.g. "must be from 1 to 999".
struct Range {
  double min;
  double max;
};

// %g drops trailing zeros, so 0.001 and 999 print as written, while 1000000 prints as 1e+06.
std::string RangeText(const Range& range) {
  char text[80];
  std::snprintf(text, sizeof text, "must be from %g to %g", range.min, range.max);
  return text;
}

// Both bounds are allowed values. With T = int the cast cuts off any fraction of a bound, so
// ranges for integer settings should be whole numbers.
template <class T>
std::optional<Problem> CheckRange(T value, const std::string& field, const Range& range) {
  // Floats against float bounds: 0.432 read into a float is a hair above the double 0.432.
  if (value < static_cast<T>(range.min) || value > static_cast<T>(range.max))
    return Problem{field, RangeText(range)};
  return std::nullopt;
}

// Reads into a local first, so `out` keeps its old value when the type or the range is wrong. T
// selects the reader: int goes to ReadInt, anything else to ReadFloat.
template <class T>
std::optional<Problem> ReadInRange(const Json& j, const std::string& field, const Range& range,
                                   T& out) {
  T value{};
  std::optional<Problem> p;
  if constexpr (std::is_same_v<T, int>)
    p = ReadInt(j, field, value);
  else
    p = ReadFloat(j, field, value);
  // The range is checked only after a successful read; otherwise the zero in `value` could hide
  // the real problem behind a range message.
  if (!p) p = CheckRange(value, field, range);
  if (!p) out = value;
  return p;
}

// Particle bursts: many and fast enough to see, few and short enough not to stall a frame.
constexpr Range EFFECT_COUNT{0, 1000};
constexpr Range EFFECT_SPEED{0, 100};
constexpr Range EFFECT_LIFETIME{0.01, 10};
constexpr Range EFFECT_SIZE{0.001, 2};

std::optional<Problem> ReadString(const Json& j, const std::string& field, std::string& out) {
  if (!j.is_string()) return Problem{field, "expected a string"};
  out = j.get<std::string>();
  return std::nullopt;
}

// Builds a bit mask with one bit per listed layer: [0, 3] gives 1 | 8 = 9. Names and numbers can
// be mixed, a repeated layer changes nothing, and an empty list gives 0. An error names the entry,
// for example `_trajectoryMask[1]`.
std::optional<Problem> ReadMask(const Json& j, const std::string& field, int& out) {
  if (!j.is_array()) return Problem{field, "expected a list of layer names or numbers"};
  std::uint32_t mask = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& item = j[i];
    std::string at = field + "[" + std::to_string(i) + "]";
    int layer = -1;
    if (item.is_string()) {
      std::optional<int> named = PhysicsLayers::FromName(item.get<std::string>());
      if (!named) return Problem{at, "unknown layer name"};
      layer = *named;
    } else if (item.is_number_integer()) {
      if (item.is_number_unsigned()
              ? item.get<std::uint64_t>() >= PhysicsLayers::COUNT
              : (item.get<std::int64_t>() < 0 || item.get<std::int64_t>() >= PhysicsLayers::COUNT))
        return Problem{at, "layer number must be 0 to 31"};
      layer = static_cast<int>(item.get<std::int64_t>());
    } else {
      return Problem{at, "expected a layer name or number"};
    }
    // The shift is done unsigned because layer 31 uses the top bit; the finished mask becomes an
    // int only at the end, where it may be negative.
    mask |= 1u << layer;
  }
  out = static_cast<int>(mask);
  return std::nullopt;
}

// Names must match exactly, including case. A new ball kind needs a line here before files can
// name it.
std::optional<EBall> BallFromName(std::string_view name) {
  if (name == "DEFAULT") return EBall::DEFAULT;
  if (name == "BLACK") return EBall::BLACK;
  if (name == "BOMB") return EBall::BOMB;
  return std::nullopt;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<engine::Color> ParseColor(std::string_view s) {
  // The lengths count the '#': 7 is six digits, 9 is eight digits with alpha last.
  if (s.size() != 7 && s.size() != 9) return std::nullopt;
  if (s[0] != '#') return std::nullopt;
  std::uint32_t v = 0;
  for (char c : s.substr(1)) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0) return std::nullopt;
    // Each digit moves the earlier ones up by four bits: "1F" gives 1 * 16 + 15 = 31. Eight digits
    // exactly fill the 32 bits, so nothing is lost.
    v = v * 16u + static_cast<std::uint32_t>(d);
  }
  if (s.size() == 7) return engine::Color::Hex(v);
  // The low byte is alpha and the rest is the colour: "#FF000080" gives 0xFF0000 with alpha 128 /
  // 255, about 0.5.
  return engine::Color::Hex(v >> 8, static_cast<float>(v & 0xffu) / 255.0f);
}

// Fills one row from its JSON object. Only `type` is required; a key that is left out keeps the
// value the row came with. On failure the row may be partly filled, which is harmless because
// ReadEffects then discards its rows.
std::optional<Problem> ReadEffect(const Json& j, const std::string& at, BallEffectData& row) {
  if (!j.is_object()) return Problem{at, "expected an object with \"type\" and \"effect\""};
  if (!j.contains("type")) return Problem{at + ".type", "missing"};
  for (const auto& [key, value] : j.items()) {
    std::string f = at + "." + key;
    std::optional<Problem> p;
    if (key == "type") {
      if (value.is_string()) {
        std::optional<EBall> ball = BallFromName(value.get<std::string>());
        if (!ball) return Problem{f, "unknown ball kind"};
        row.type = *ball;
      } else if (value.is_number_integer()) {
        int n = -1;
        if ((p = ReadInt(value, f, n))) return p;
        // Checked before the cast so that no number outside 0 to BOMB becomes an EBall. A kind
        // with a higher value than BOMB needs this bound raised.
        if (n < 0 || n > static_cast<int>(EBall::BOMB)) return Problem{f, "unknown ball kind"};
        row.type = static_cast<EBall>(n);
      } else {
        return Problem{f, "expected a ball kind (\"DEFAULT\", \"BLACK\" or \"BOMB\")"};
      }
    } else if (key == "effect") {
      p = ReadString(value, f, row.effect);
    } else if (key == "color") {
      std::string text;
      if ((p = ReadString(value, f, text))) return p;
      std::optional<engine::Color> c = ParseColor(text);
      if (!c) return Problem{f, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""};
      row.color = *c;
    } else if (key == "count") {
      p = ReadInRange(value, f, EFFECT_COUNT, row.count);
    } else if (key == "speed") {
      p = ReadInRange(value, f, EFFECT_SPEED, row.speed);
    } else if (key == "lifetime") {
      p = ReadInRange(value, f, EFFECT_LIFETIME, row.lifetime);
    } else if (key == "size") {
      p = ReadInRange(value, f, EFFECT_SIZE, row.size);
    } else {
      return Problem{f, "unknown effect setting"};
    }
    if (p) return p;
  }
  return std::nullopt;
}

// Replaces the whole list rather than merging rows: if the local file gives `_ballEffects` with
// one row, the rows of the settings file are gone. Two rows with the same type are accepted.
std::optional<Problem> ReadEffects(const Json& j, const std::string& field,
                                   std::vector<BallEffectData>& out) {
  if (!j.is_array()) return Problem{field, "expected a list of ball effect rows"};
  // Rows are collected here and moved to `out` at the end, so a bad row leaves the old list
  // untouched.
  std::vector<BallEffectData> rows(j.size());
  for (size_t i = 0; i < j.size(); ++i)
    if (auto p = ReadEffect(j[i], field + "[" + std::to_string(i) + "]", rows[i])) return p;
  out = std::move(rows);
  return std::nullopt;
}

}  // namespace

// Stands outside the unnamed namespaces because Configs names salvo::ConfigsReader as its friend;
// that friendship lets the table below point at private members.
class ConfigsReader {
 public:
  // Wraps the pointer so that the mask has a type of its own. As a bare int member it would be
  // read by ReadInRange as a plain number instead of by ReadMask.
  struct MaskField {
    int Configs::*member;
  };
  // Carries no pointer, since Apply writes straight to `_ballEffects`.
  struct EffectsField {};
  using Member = std::variant<std::string Configs::*, int Configs::*, float Configs::*, MaskField,
                              EffectsField>;
  struct Field {
    std::string_view name;
    Member member;
    // A numeric row must give its bounds: with the default, only 0 would be accepted.
    Range range{0, 0};  // numbers only
  };

  // Every number has the bounds within which a designer can still tune the game; outside
  // them a level cannot be played or finished (no balls, endless runs, bricks that never
  // appear). Texts are free; the layer mask and the effect rows check their own parts.
  static const std::vector<Field>& Fields() {
    // Built on the first call and then shared. A Configs member without a row here, such as
    // `_httpTimeout`, cannot be set from a file and keeps its default.
    static const std::vector<Field> fields{
        {"_iOSLink", &Configs::_iOSLink},
        {"_androidLink", &Configs::_androidLink},
        {"_domain", &Configs::_domain},
        {"_client_id", &Configs::_client_id},
        {"_client_secret", &Configs::_client_secret},
        {"_iOSAdAppKey", &Configs::_iOSAdAppKey},
        {"_androidAdAppKey", &Configs::_androidAdAppKey},
        {"_topBannerWidth", &Configs::_topBannerWidth, {1, 4096}},
        {"_topBannerHeight", &Configs::_topBannerHeight, {1, 4096}},
        {"_bottomBannerWidth", &Configs::_bottomBannerWidth, {1, 4096}},
        {"_bottomBannerHeight", &Configs::_bottomBannerHeight, {1, 4096}},
        {"_maxInterstitialSuccess", &Configs::_maxInterstitialSuccess, {0, 1000000}},
        {"_interstitialSuccessStep", &Configs::_interstitialSuccessStep, {1, 1000}},
        {"_blockSize",
         &Configs::_blockSize,
         {FieldGeometry::MIN_BLOCK_SIZE, FieldGeometry::MAX_BLOCK_SIZE}},
        {"_timeToSpawn", &Configs::_timeToSpawn, {0.001, 0.5}},
        {"_timeToDestroy", &Configs::_timeToDestroy, {0.05, 10}},
        // Below half a cell, so a ball fits between two bricks.
        {"_ballRadius", &Configs::_ballRadius, {0.01, 0.2}},
        {"_ballSpeed", &Configs::_ballSpeed, {1, 50}},
        {"_generationPeriod", &Configs::_generationPeriod, {0.005, 1}},
        {"_trajectoryMask", MaskField{&Configs::_trajectoryMask}},
        {"_steps", &Configs::_steps, {1, 999}},
        {"_ballsPerShot", &Configs::_ballsPerShot, {1, 200}},
        {"_ballEffects", EffectsField{}},
        {"_maxCastDistance", &Configs::_maxCastDistance, {1, 100}},
        {"_distanceBetweenAimBalls", &Configs::_distanceBetweenAimBalls, {0.02, 2}},
        {"_scaleBackgroundValue", &Configs::_scaleBackgroundValue, {0.1, 10}},
        {"_scaleBackgroundTime", &Configs::_scaleBackgroundTime, {0.01, 10}},
        {"_fadeOutBackgroundTime", &Configs::_fadeOutBackgroundTime, {0.01, 10}},
        {"_tapToOpenDevelopment", &Configs::_tapToOpenDevelopment, {1, 1000}},
        // Long enough for a slow network, short enough that a player does not give up.
        {"_remoteConfigTimeLimit", &Configs::_remoteConfigTimeLimit, {1, 30}},
    };
    return fields;
  }

  // Overwrites only the settings that `doc` names, which is what lets the local file hold a few
  // fields. Writes happen as the keys are walked, so after a Problem `out` may be partly changed.
  // The `_domain` check at the end looks at the resulting value, whether or not this document set
  // it.
  static std::optional<Problem> Apply(const Json& doc, Configs& out) {
    if (!doc.is_object()) return Problem{"", "expected a JSON object of settings"};
    for (const auto& item : doc.items()) {
      // Named references rather than a structured binding: the lambda below captures them.
      const std::string& key = item.key();
      const Json& value = item.value();
      const Field* field = nullptr;
      for (const Field& f : Fields())
        if (f.name == key) field = &f;
      if (!field) return Problem{key, "unknown setting"};
      // The type held in the row picks the reader at compile time. A new kind of member needs its
      // own branch, as the last `else` treats whatever remains as the effect list.
      std::optional<Problem> p = std::visit(
          [&](const auto& m) -> std::optional<Problem> {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, std::string Configs::*>) {
              return ReadString(value, key, out.*m);
            } else if constexpr (std::is_same_v<M, int Configs::*> ||
                                 std::is_same_v<M, float Configs::*>) {
              return ReadInRange(value, key, field->range, out.*m);
            } else if constexpr (std::is_same_v<M, MaskField>) {
              return ReadMask(value, key, out.*(m.member));
            } else {
              return ReadEffects(value, key, out._ballEffects);
            }
          },
          field->member);
      if (p) return p;
    }
    // Requests are the base URL followed directly by their path.
    if (!out._domain.empty() && out._domain.back() != '/')
      return Problem{"_domain", "must end with \"/\""};
    return std::nullopt;
  }

  // Gives Load, which holds the value as plain text and not as JSON, the same way in as the files
  // have.
  static void SetSecret(Configs& out, std::string secret) {
    out._client_secret = std::move(secret);
  }
};

namespace {

// The problem as an error of `file`: the place is the field, quoted, when there is one.
engine::Error InFile(const std::filesystem::path& file, const Problem& p) {
  return engine::Error{file.string(), p.field.empty() ? std::string() : "field " + Quote(p.field),
                       p.message};
}

// Reads `file` into `out`; an error names the file (and the field).
engine::Result<void> ApplyFile(const std::filesystem::path& file, Configs& out) {
  // A file that cannot be read is an error here. The local file is optional only because Load
  // tests that it exists before calling this.
  engine::Result<std::string> text = ReadTextFile(file);
  if (!text.Ok()) return text.Error();
  engine::Result<Json> doc = ParseJsonText<Json>(text.Value(), /*ignoreComments=*/false);
  if (!doc.Ok())
    return engine::Error{file.string(), "", "not valid JSON (" + NotJsonDetail(doc.Error()) + ")"};
  if (auto p = ConfigsReader::Apply(doc.Value(), out)) return InFile(file, *p);
  return {};
}

}  // namespace

std::filesystem::path Configs::DefaultSettingsPath() {
  return engine::AssetFolder::Path() / "config" / "settings.json";
}

engine::Result<Configs> Configs::Load(const std::filesystem::path& settingsFile) {
  Sources sources;
  sources.settings = settingsFile;
  // For config/settings.json this is config/settings.local.json. The path is set even if there is
  // no such file.
  sources.localOverride = settingsFile.parent_path() / "settings.local.json";
  // getenv returns null for an unset variable; an empty one is treated the same. The text is
  // copied because the returned pointer belongs to the environment.
  if (const char* env = std::getenv(CLIENT_SECRET_ENV); env && *env)
    sources.envClientSecret = std::string(env);
  return Load(sources);
}

// The order of the three steps decides which value wins, so they must not be swapped. An error
// returns at once and the partly filled `configs` never leaves the function.
engine::Result<Configs> Configs::Load(const Sources& sources) {
  Configs configs;
  if (auto applied = ApplyFile(sources.settings, configs); !applied.Ok()) return applied.Error();
  std::error_code ec;
  // The overload with an error code does not throw; if the check itself fails it returns false and
  // the local file is skipped.
  if (!sources.localOverride.empty() && std::filesystem::exists(sources.localOverride, ec)) {
    if (auto applied = ApplyFile(sources.localOverride, configs); !applied.Ok())
      return applied.Error();
  }
  // An empty secret is ignored, so it cannot erase one that came from a file.
  if (sources.envClientSecret && !sources.envClientSecret->empty())
    ConfigsReader::SetSecret(configs, *sources.envClientSecret);
  return configs;
}

// The pointer leads into this object's own list, so it must not outlive the Configs. Callers have
// to handle null, as a kind may have no row.
const BallEffectData* Configs::FindBallEffect(EBall type) const {
  for (const BallEffectData& row : _ballEffects)
    if (row.type == type) return &row;
  return nullptr;
}

// Sets the template on all rows of the kind, not just the one FindBallEffect returns. Without a
// matching row nothing happens.
void Configs::SetParticleSystem(EBall type, const engine::Template& particleSystem) {
  for (BallEffectData& row : _ballEffects)
    if (row.type == type) row.particleSystem = particleSystem;
}

}  // namespace salvo
