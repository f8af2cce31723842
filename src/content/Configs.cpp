#include "content/Configs.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <variant>

#include "content/PhysicsLayers.h"
#include "engine/platform/AssetFolder.h"
#include "util/TextPosition.h"

namespace salvo {

using Json = nlohmann::ordered_json;

namespace {

// A problem in a settings document, without the file name (the caller adds it). Messages name
// fields only, never values: the local file holds the client secret.
struct Problem {
  std::string field;
  std::string message;
};

std::string Quote(std::string_view s) {
  // Appended rather than "\"" + ...: GCC 12 warns falsely (-Wrestrict) on that in Release.
  std::string q;
  q.reserve(s.size() + 2);
  q += '"';
  q.append(s);
  q += '"';
  return q;
}

std::optional<Problem> ReadInt(const Json& j, const std::string& field, int& out) {
  if (!j.is_number_integer()) return Problem{field, "expected an integer"};
  bool fits = j.is_number_unsigned()
                  ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                  : j.get<std::int64_t>() >= INT32_MIN && j.get<std::int64_t>() <= INT32_MAX;
  if (!fits) return Problem{field, "integer out of range"};
  out = static_cast<int>(j.get<std::int64_t>());
  return std::nullopt;
}

std::optional<Problem> ReadFloat(const Json& j, const std::string& field, float& out) {
  if (!j.is_number()) return Problem{field, "expected a number"};
  double v = j.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return Problem{field, "number out of range"};
  out = static_cast<float>(v);
  return std::nullopt;
}

std::optional<Problem> ReadString(const Json& j, const std::string& field, std::string& out) {
  if (!j.is_string()) return Problem{field, "expected a string"};
  out = j.get<std::string>();
  return std::nullopt;
}

std::optional<Problem> ReadMask(const Json& j, const std::string& field, int& out) {
  if (!j.is_array()) return Problem{field, "expected a list of layer names or numbers"};
  std::uint32_t mask = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& item = j[i];
    std::string at = field + "[" + std::to_string(i) + "]";
    int layer = -1;
    if (item.is_string()) {
      std::optional<int> named = PhysicsLayers::FromName(item.get<std::string>());
      if (!named) return Problem{at, "unknown layer " + Quote(item.get<std::string>())};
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
    mask |= 1u << layer;
  }
  out = static_cast<int>(mask);
  return std::nullopt;
}

std::optional<EBall> BallFromName(std::string_view name) {
  if (name == "DEFAULT") return EBall::DEFAULT;
  if (name == "BLACK") return EBall::BLACK;
  if (name == "BOMB") return EBall::BOMB;
  return std::nullopt;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<engine::Color> ParseColor(std::string_view s) {
  if (s.size() != 7 && s.size() != 9) return std::nullopt;
  if (s[0] != '#') return std::nullopt;
  std::uint32_t v = 0;
  for (char c : s.substr(1)) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0) return std::nullopt;
    v = v * 16u + static_cast<std::uint32_t>(d);
  }
  if (s.size() == 7) return engine::Color::Hex(v);
  return engine::Color::Hex(v >> 8, static_cast<float>(v & 0xffu) / 255.0f);
}

std::optional<Problem> ReadEffect(const Json& j, const std::string& at, BallEffectData& row) {
  if (!j.is_object()) return Problem{at, "expected an object with \"type\" and \"effect\""};
  if (!j.contains("type")) return Problem{at + ".type", "missing"};
  for (const auto& [key, value] : j.items()) {
    std::string f = at + "." + key;
    std::optional<Problem> p;
    if (key == "type") {
      if (value.is_string()) {
        std::optional<EBall> ball = BallFromName(value.get<std::string>());
        if (!ball) return Problem{f, "unknown ball kind " + Quote(value.get<std::string>())};
        row.type = *ball;
      } else if (value.is_number_integer()) {
        int n = -1;
        if ((p = ReadInt(value, f, n))) return p;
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
      if ((p = ReadInt(value, f, row.count))) return p;
      if (row.count < 0) return Problem{f, "must not be negative"};
    } else if (key == "speed") {
      p = ReadFloat(value, f, row.speed);
    } else if (key == "lifetime") {
      p = ReadFloat(value, f, row.lifetime);
    } else if (key == "size") {
      p = ReadFloat(value, f, row.size);
    } else {
      return Problem{f, "unknown effect setting"};
    }
    if (p) return p;
  }
  return std::nullopt;
}

std::optional<Problem> ReadEffects(const Json& j, const std::string& field,
                                   std::vector<BallEffectData>& out) {
  if (!j.is_array()) return Problem{field, "expected a list of ball effect rows"};
  std::vector<BallEffectData> rows(j.size());
  for (size_t i = 0; i < j.size(); ++i)
    if (auto p = ReadEffect(j[i], field + "[" + std::to_string(i) + "]", rows[i])) return p;
  out = std::move(rows);
  return std::nullopt;
}

}  // namespace

class ConfigsReader {
 public:
  struct MaskField {
    int Configs::*member;
  };
  struct EffectsField {};
  using Member = std::variant<std::string Configs::*, int Configs::*, float Configs::*, MaskField,
                              EffectsField>;
  struct Field {
    std::string_view name;
    Member member;
  };

  static const std::vector<Field>& Fields() {
    static const std::vector<Field> fields{
        {"_iOSLink", &Configs::_iOSLink},
        {"_androidLink", &Configs::_androidLink},
        {"_domain", &Configs::_domain},
        {"_client_id", &Configs::_client_id},
        {"_client_secret", &Configs::_client_secret},
        {"_iOSAdAppKey", &Configs::_iOSAdAppKey},
        {"_androidAdAppKey", &Configs::_androidAdAppKey},
        {"_topBannerWidth", &Configs::_topBannerWidth},
        {"_topBannerHeight", &Configs::_topBannerHeight},
        {"_bottomBannerWidth", &Configs::_bottomBannerWidth},
        {"_bottomBannerHeight", &Configs::_bottomBannerHeight},
        {"_maxInterstitialSuccess", &Configs::_maxInterstitialSuccess},
        {"_interstitialSuccessStep", &Configs::_interstitialSuccessStep},
        {"_blockSize", &Configs::_blockSize},
        {"_timeToSpawn", &Configs::_timeToSpawn},
        {"_timeToDestroy", &Configs::_timeToDestroy},
        {"_ballRadius", &Configs::_ballRadius},
        {"_ballSpeed", &Configs::_ballSpeed},
        {"_generationPeriod", &Configs::_generationPeriod},
        {"_trajectoryMask", MaskField{&Configs::_trajectoryMask}},
        {"_steps", &Configs::_steps},
        {"_ballsPerShot", &Configs::_ballsPerShot},
        {"_ballEffects", EffectsField{}},
        {"_maxCastDistance", &Configs::_maxCastDistance},
        {"_distanceBetweenAimBalls", &Configs::_distanceBetweenAimBalls},
        {"_scaleBackgroundValue", &Configs::_scaleBackgroundValue},
        {"_scaleBackgroundTime", &Configs::_scaleBackgroundTime},
        {"_fadeOutBackgroundTime", &Configs::_fadeOutBackgroundTime},
        {"_tapToOpenDevelopment", &Configs::_tapToOpenDevelopment},
    };
    return fields;
  }

  static std::optional<Problem> Apply(const Json& doc, Configs& out) {
    if (!doc.is_object()) return Problem{"", "expected a JSON object of settings"};
    for (const auto& [key, value] : doc.items()) {
      const Field* field = nullptr;
      for (const Field& f : Fields())
        if (f.name == key) field = &f;
      if (!field) return Problem{key, "unknown setting"};
      std::optional<Problem> p = std::visit(
          [&](const auto& m) -> std::optional<Problem> {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, std::string Configs::*>) {
              return ReadString(value, key, out.*m);
            } else if constexpr (std::is_same_v<M, int Configs::*>) {
              return ReadInt(value, key, out.*m);
            } else if constexpr (std::is_same_v<M, float Configs::*>) {
              return ReadFloat(value, key, out.*m);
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

  static void SetSecret(Configs& out, std::string secret) {
    out._client_secret = std::move(secret);
  }
};

namespace {

std::string Describe(const std::filesystem::path& file, const Problem& p) {
  std::string s = file.string() + ": ";
  if (!p.field.empty()) s += "field " + Quote(p.field) + ": ";
  return s + p.message;
}

// Reads `file` into `out`; an error message names the file (and the field).
std::optional<std::string> ApplyFile(const std::filesystem::path& file, Configs& out) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return file.string() + ": file not found";
  std::ifstream in(file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (!in) return file.string() + ": cannot read file";
  std::string text = buffer.str();
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::parse_error& e) {
    return file.string() + ": not valid JSON (" + TextPosition(text, e.byte) + ")";
  } catch (const Json::exception&) {
    // e.g. a number too large even for a double: the parser gives up without a position.
    return file.string() + ": not valid JSON (a number out of range)";
  }
  if (auto p = ConfigsReader::Apply(doc, out)) return Describe(file, *p);
  return std::nullopt;
}

}  // namespace

std::filesystem::path Configs::DefaultSettingsPath() {
  return engine::AssetFolder::Path() / "config" / "settings.json";
}

Configs::LoadResult Configs::Load(const std::filesystem::path& settingsFile) {
  Sources sources;
  sources.settings = settingsFile;
  sources.localOverride = settingsFile.parent_path() / "settings.local.json";
  if (const char* env = std::getenv(CLIENT_SECRET_ENV); env && *env)
    sources.envClientSecret = std::string(env);
  return Load(sources);
}

Configs::LoadResult Configs::Load(const Sources& sources) {
  Configs configs;
  if (auto error = ApplyFile(sources.settings, configs)) return {std::nullopt, *error};
  std::error_code ec;
  if (!sources.localOverride.empty() && std::filesystem::exists(sources.localOverride, ec)) {
    if (auto error = ApplyFile(sources.localOverride, configs)) return {std::nullopt, *error};
  }
  if (sources.envClientSecret && !sources.envClientSecret->empty())
    ConfigsReader::SetSecret(configs, *sources.envClientSecret);
  return {std::move(configs), {}};
}

const BallEffectData* Configs::FindBallEffect(EBall type) const {
  for (const BallEffectData& row : _ballEffects)
    if (row.type == type) return &row;
  return nullptr;
}

void Configs::SetParticleSystem(EBall type, const engine::Template& particleSystem) {
  for (BallEffectData& row : _ballEffects)
    if (row.type == type) row.particleSystem = particleSystem;
}

}  // namespace salvo
