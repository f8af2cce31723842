/*
 * Writes small JSON texts to a temporary folder, loads them through Configs::Load, and compares
 * either the getters of the result or the error text. Sources tells the loader where to look: a
 * settings file, an optional local file laid over it, and a client secret given as if from the
 * environment. Several tests keep one Sources and load again after changing a file or a member, so
 * a file written later under the same name has to replace the earlier one. The last test leaves
 * the folder aside and reads the settings file that ships with the game.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "content/Configs.h"
#include "content/PhysicsLayers.h"
#include "engine/scene/Template.h"
#include "support/TempFolder.h"

namespace {

using salvo::Configs;
using salvo::EBall;
using salvo::PhysicsLayers;
namespace fs = std::filesystem;

class ConfigsTest : public ::testing::Test {
 protected:
  // Hands back the path of the written file, so a test can put it straight into Sources.
  fs::path Write(const std::string& name, const std::string& text) {
    return dir_.Write(name, text);
  }
  // Loads `settings` text alone (no local file, no environment).
  engine::Result<Configs> LoadText(const std::string& text) {
    Configs::Sources sources;
    // The name is the same on each call, so a second LoadText in one test replaces the first text,
    // and SettingsPath() stays the right path for the expected error.
    sources.settings = Write("settings.json", text);
    return Configs::Load(sources);
  }
  std::string SettingsPath() const { return (dir_ / "settings.json").string(); }

  // GoogleTest builds a fresh fixture object for each TEST_F, so each test gets its own
  // TempFolder.
  salvo::testing::TempFolder dir_{"salvo-configs"};
};

using Value = std::variant<int, float, std::string>;
// One row serves two checks: with the field left out the property must equal `expected`, and with
// the field set it must differ from it.
struct FieldDefault {
  const char* field;
  std::function<Value(const Configs&)> read;
  // A variant compares the held type as well as the value, so 0 and 0.0f are unequal. An int
  // property needs an int here and a float property a float, or the row fails even with the right
  // number.
  Value expected;
};

TEST_F(ConfigsTest, EveryFieldHasItsDefaultWhenTheFileOmitsIt) {
  // A list has no place in Value, so the row for _ballEffects compares the number of rows as an
  // int, 0 when the field is omitted. A new setting needs a row here and a different value in the
  // `all` text below.
  const std::vector<FieldDefault> table{
      {"_iOSLink", [](const Configs& c) { return Value(c.IOSLink()); }, std::string()},
      {"_androidLink", [](const Configs& c) { return Value(c.AndroidLink()); }, std::string()},
      {"_domain", [](const Configs& c) { return Value(c.Domain()); }, std::string()},
      {"_client_id", [](const Configs& c) { return Value(c.ClientId()); },
       std::string("mobile_app_1")},
      {"_client_secret", [](const Configs& c) { return Value(c.ClientSecret()); }, std::string()},
      {"_iOSAdAppKey", [](const Configs& c) { return Value(c.IOSAdAppKey()); }, std::string()},
      {"_androidAdAppKey", [](const Configs& c) { return Value(c.AndroidAdAppKey()); },
       std::string()},
      {"_topBannerWidth", [](const Configs& c) { return Value(c.TopBannerWidth()); }, 600},
      {"_topBannerHeight", [](const Configs& c) { return Value(c.TopBannerHeight()); }, 54},
      {"_bottomBannerWidth", [](const Configs& c) { return Value(c.BottomBannerWidth()); }, 600},
      {"_bottomBannerHeight", [](const Configs& c) { return Value(c.BottomBannerHeight()); }, 54},
      {"_maxInterstitialSuccess",
       [](const Configs& c) { return Value(c.MaxInterstitialSuccess()); }, 200},
      {"_interstitialSuccessStep",
       [](const Configs& c) { return Value(c.InterstitialSuccessStep()); }, 5},
      {"_blockSize", [](const Configs& c) { return Value(c.BlockSize()); }, 0.432f},
      {"_timeToSpawn", [](const Configs& c) { return Value(c.TimeToSpawn()); }, 0.015f},
      {"_timeToDestroy", [](const Configs& c) { return Value(c.TimeToDestroy()); }, 0.8f},
      {"_ballRadius", [](const Configs& c) { return Value(c.BallRadius()); }, 0.056f},
      {"_ballSpeed", [](const Configs& c) { return Value(c.BallSpeed()); }, 15.0f},
      {"_generationPeriod", [](const Configs& c) { return Value(c.GenerationPeriod()); }, 0.03f},
      {"_trajectoryMask", [](const Configs& c) { return Value(c.TrajectoryMask()); }, 0},
      {"_steps", [](const Configs& c) { return Value(c.Steps()); }, 0},
      {"_ballsPerShot", [](const Configs& c) { return Value(c.BallsPerShot()); }, 0},
      {"_ballEffects",
       [](const Configs& c) { return Value(static_cast<int>(c.BallEffects().size())); }, 0},
      {"_maxCastDistance", [](const Configs& c) { return Value(c.MaxCastDistance()); }, 12.0f},
      {"_distanceBetweenAimBalls",
       [](const Configs& c) { return Value(c.DistanceBetweenAimBalls()); }, 0.2f},
      {"_scaleBackgroundValue", [](const Configs& c) { return Value(c.ScaleBackgroundValue()); },
       0.0f},
      {"_scaleBackgroundTime", [](const Configs& c) { return Value(c.ScaleBackgroundTime()); },
       0.0f},
      {"_fadeOutBackgroundTime", [](const Configs& c) { return Value(c.FadeOutBackgroundTime()); },
       0.0f},
      {"_tapToOpenDevelopment", [](const Configs& c) { return Value(c.TapToOpenDevelopment()); },
       15},
      {"_httpConnectTimeout", [](const Configs& c) { return Value(c.HttpConnectTimeout()); }, 3.0f},
      {"_httpTimeout", [](const Configs& c) { return Value(c.HttpTimeout()); }, 8.0f},
      {"_remoteConfigTimeLimit", [](const Configs& c) { return Value(c.RemoteConfigTimeLimit()); },
       5.0f},
  };
  // Ranges bind what a file writes, not the defaults: _steps is 0 after this load, though a file
  // that says 0 is refused because the range starts at 1.
  engine::Result<Configs> loaded = LoadText("{}");
  // Fatal on purpose, since the loop below dereferences the result and a failed load has no
  // Configs to read.
  ASSERT_TRUE(loaded.Ok()) << loaded.Error().ToString();
  // Floats are compared exactly here, which works as long as a default in Configs comes from the
  // same float value as the row, such as 0.432f.
  for (const FieldDefault& row : table)
    EXPECT_EQ(row.read(*loaded), row.expected) << row.field;

  // A file that sets every field to something else really reaches every property: a field
  // wired to the wrong member would keep its default here.
  const std::string all = R"({
    "_iOSLink": "i", "_androidLink": "a", "_domain": "d/", "_client_id": "c",
    "_client_secret": "s", "_iOSAdAppKey": "k1", "_androidAdAppKey": "k2",
    "_topBannerWidth": 1, "_topBannerHeight": 2, "_bottomBannerWidth": 3,
    "_bottomBannerHeight": 4, "_maxInterstitialSuccess": 5, "_interstitialSuccessStep": 6,
    "_blockSize": 0.3, "_timeToSpawn": 0.25, "_timeToDestroy": 2.5, "_ballRadius": 0.1,
    "_ballSpeed": 20.5, "_generationPeriod": 0.5, "_trajectoryMask": [0], "_steps": 13,
    "_ballsPerShot": 14, "_ballEffects": [{"type": "BOMB"}], "_maxCastDistance": 15.5,
    "_distanceBetweenAimBalls": 0.5, "_scaleBackgroundValue": 2.5,
    "_scaleBackgroundTime": 1.5, "_fadeOutBackgroundTime": 3.5, "_tapToOpenDevelopment": 20,
    "_httpConnectTimeout": 0.5, "_httpTimeout": 2,
    "_remoteConfigTimeLimit": 2.5
  })";
  // The values must pass the loader's own checks as well as differ from the defaults: the domain
  // ends with a slash, and the mask [0] becomes 1 << 0 = 1 instead of 0. The whole number 2 for
  // _httpTimeout also shows that a float field takes an integer.
  engine::Result<Configs> set = LoadText(all);
  ASSERT_TRUE(set.Ok()) << set.Error().ToString();
  for (const FieldDefault& row : table)
    EXPECT_NE(row.read(*set), row.expected) << row.field;
}

struct BadCase {
  const char* json;
  const char* message;  // after "<file>: "
};

// The whole message is compared, not a part of it, so rewording an error in the loader means
// changing the matching row here.
TEST_F(ConfigsTest, WrongFieldsAreRejectedWithFileAndFieldNamed) {
  // The large numbers fail at different stages. 1e300 fits a double but not a float, so the field
  // is named; 1e400 does not fit a double, so the parser gives up and reports a place instead.
  // Lines and columns count from 1: in the 1e400 text the number's first digit is the 16th
  // character. List indexes count from 0, so "Brik", the second layer name, is reported at [1]. A
  // misspelt field is an error too, otherwise the typo would leave the default in force without a
  // word.
  const std::vector<BadCase> cases{
      {R"({"_ballSpeed": "fast"})", R"(field "_ballSpeed": expected a number)"},
      {R"({"_ballSpeed": null})", R"(field "_ballSpeed": expected a number)"},
      {R"({"_blockSize": 1e300})", R"(field "_blockSize": number out of range)"},
      {R"({"_blockSize": 1e400})", "not valid JSON (line 1, column 16: a number out of range)"},
      {R"({"_steps": 2.5})", R"(field "_steps": expected an integer)"},
      {R"({"_steps": "25"})", R"(field "_steps": expected an integer)"},
      {R"({"_steps": 3000000000})", R"(field "_steps": integer out of range)"},
      // The ends of a 32-bit integer are integers, out of the field's range; one past is not.
      {R"({"_steps": 2147483647})", R"(field "_steps": must be from 1 to 999)"},
      {R"({"_steps": -2147483648})", R"(field "_steps": must be from 1 to 999)"},
      {R"({"_steps": -2147483649})", R"(field "_steps": integer out of range)"},
      {R"({"_iOSLink": 5})", R"(field "_iOSLink": expected a string)"},
      {R"({"_domain": "https://host/crm"})", R"(field "_domain": must end with "/")"},
      {R"({"_trajectoryMask": 5})",
       R"(field "_trajectoryMask": expected a list of layer names or numbers)"},
      {R"({"_trajectoryMask": ["Brick", "Brik"]})",
       R"(field "_trajectoryMask[1]": unknown layer name)"},
      {R"({"_trajectoryMask": [32]})",
       R"(field "_trajectoryMask[0]": layer number must be 0 to 31)"},
      {R"({"_trajectoryMask": [-1]})",
       R"(field "_trajectoryMask[0]": layer number must be 0 to 31)"},
      {R"({"_ballEffects": {"type": "BOMB"}})",
       R"(field "_ballEffects": expected a list of ball effect rows)"},
      {R"({"_ballEffects": [{"effect": "x"}]})", R"(field "_ballEffects[0].type": missing)"},
      {R"({"_ballEffects": [{"type": "LASER"}]})",
       R"(field "_ballEffects[0].type": unknown ball kind)"},
      {R"({"_ballEffects": [{"type": 7}]})", R"(field "_ballEffects[0].type": unknown ball kind)"},
      {R"({"_ballEffects": [{"type": "BOMB", "color": "orange"}]})",
       R"(field "_ballEffects[0].color": expected a colour "#RRGGBB" or "#RRGGBBAA")"},
      {R"({"_ballEffects": [{"type": "BOMB", "count": -3}]})",
       R"(field "_ballEffects[0].count": must be from 0 to 1000)"},
      {R"({"_ballEffects": [{"type": "BOMB", "sparkle": 1}]})",
       R"(field "_ballEffects[0].sparkle": unknown effect setting)"},
      {R"({"_httpTimeout": 0})", R"(field "_httpTimeout": must be from 0.1 to 120)"},
      {R"({"_httpConnectTimeout": 31})", R"(field "_httpConnectTimeout": must be from 0.1 to 30)"},
      {R"({"_ballSpeeed": 15})", R"(field "_ballSpeeed": unknown setting)"},
      {R"([1, 2])", "expected a JSON object of settings"},
      {"{\n  \"_steps\": 25,\n  oops\n}", "not valid JSON (line 3, column 3)"},
      {"", "not valid JSON (line 1, column 1)"},
  };
  for (const BadCase& c : cases) {
    engine::Result<Configs> loaded = LoadText(c.json);
    EXPECT_FALSE(loaded.Ok()) << c.json;
    EXPECT_EQ(loaded.Error().ToString(), SettingsPath() + ": " + c.message) << c.json;
  }
}

TEST_F(ConfigsTest, MissingFileIsNamed) {
  Configs::Sources sources;
  // No file is written under this name. A missing settings file is an error, while a missing local
  // file is accepted, as the client secret test shows.
  sources.settings = dir_ / "nowhere.json";
  engine::Result<Configs> loaded = Configs::Load(sources);
  EXPECT_FALSE(loaded.Ok());
  EXPECT_EQ(loaded.Error().ToString(), (dir_ / "nowhere.json").string() + ": file not found");
}

TEST_F(ConfigsTest, TrajectoryMaskTakesLayerNamesAndNumbers) {
  engine::Result<Configs> loaded =
      LoadText(R"({"_trajectoryMask": ["Brick", "Wall", 0, 31, "Wall"]})");
  ASSERT_TRUE(loaded.Ok()) << loaded.Error().ToString();
  // Each entry sets one bit, so the second "Wall" adds nothing, and the numbers 0 and 31 are the
  // two ends of the allowed range. Shifting an unsigned 1 keeps bit 31 out of the sign bit of an
  // int.
  unsigned expected = (1u << PhysicsLayers::BRICK) | (1u << PhysicsLayers::WALL) | 1u | (1u << 31);
  // With bit 31 set the mask is negative as an int, so it is compared as unsigned.
  EXPECT_EQ(static_cast<unsigned>(loaded->TrajectoryMask()), expected);
}

TEST_F(ConfigsTest, BallEffectRowsCarryTheirParticleSettingsAndTakeATemplate) {
  engine::Result<Configs> loaded = LoadText(R"({"_ballEffects": [
      {"type": "DEFAULT", "effect": "sparks"},
      {"type": 2, "effect": "explosion", "color": "#FF800080", "count": 48, "speed": 4.5,
       "lifetime": 0.6, "size": 0.09}]})");
  ASSERT_TRUE(loaded.Ok()) << loaded.Error().ToString();
  Configs& configs = *loaded;
  // The row was written with type 2 and is found as BOMB, so a number in the file is the enum's
  // own value.
  const salvo::BallEffectData* bomb = configs.FindBallEffect(EBall::BOMB);
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(bomb->effect, "explosion");
  EXPECT_FLOAT_EQ(bomb->color.r, 1.0f);
  // The colour #FF800080 splits into FF, 80, 00 and 80. Hex 80 is 128, so green and alpha are both
  // 128 / 255, about 0.502, not exactly one half.
  EXPECT_FLOAT_EQ(bomb->color.g, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(bomb->color.b, 0.0f);
  EXPECT_FLOAT_EQ(bomb->color.a, 128.0f / 255.0f);
  EXPECT_EQ(bomb->count, 48);
  EXPECT_FLOAT_EQ(bomb->speed, 4.5f);
  EXPECT_FLOAT_EQ(bomb->lifetime, 0.6f);
  EXPECT_FLOAT_EQ(bomb->size, 0.09f);
  // A kind without a row gives a null pointer, which callers have to check before reading the
  // effect.
  EXPECT_EQ(configs.FindBallEffect(EBall::BLACK), nullptr);

  // A kind by its number, 0 the first.
  engine::Result<Configs> byNumber = LoadText(R"({"_ballEffects": [{"type": 0, "effect": "x"}]})");
  ASSERT_TRUE(byNumber.Ok()) << byNumber.Error().ToString();
  EXPECT_NE(byNumber->FindBallEffect(EBall::DEFAULT), nullptr);

  // Loading fills in the effect's name and numbers but no template; that is attached afterwards
  // through SetParticleSystem.
  EXPECT_FALSE(bomb->particleSystem);
  // The builder does nothing because the test asks only whether a template is present and builds
  // no object from it.
  configs.SetParticleSystem(EBall::BOMB, engine::Template("Explosion", [](engine::GameObject&) {}));
  // Looked up again, so the check does not depend on the pointer taken before the change.
  EXPECT_TRUE(configs.FindBallEffect(EBall::BOMB)->particleSystem);
  EXPECT_FALSE(configs.FindBallEffect(EBall::DEFAULT)->particleSystem);
}

TEST_F(ConfigsTest, ClientSecretComesFromTheLocalFileThenTheEnvironment) {
  Configs::Sources sources;
  sources.settings = Write("settings.json", R"({"_client_secret": "", "_steps": 25,
                                                "_domain": "https://a/crm/"})");
  // The path is set before the file exists, so the first load covers the case of a developer
  // without a local file.
  sources.localOverride = dir_ / "settings.local.json";

  // No local file: the committed (empty) value stands.
  engine::Result<Configs> none = Configs::Load(sources);
  ASSERT_TRUE(none.Ok()) << none.Error().ToString();
  EXPECT_EQ(none->ClientSecret(), "");

  // The local file overrides any subset of fields and leaves the rest.
  Write("settings.local.json", R"({"_client_secret": "local_secret_0123456789",
                                   "_domain": "http://127.0.0.1:8080/crm/"})");
  // The same Sources gives a new result because each Load reads the files again.
  engine::Result<Configs> local = Configs::Load(sources);
  ASSERT_TRUE(local.Ok()) << local.Error().ToString();
  EXPECT_EQ(local->ClientSecret(), "local_secret_0123456789");
  EXPECT_EQ(local->Domain(), "http://127.0.0.1:8080/crm/");
  // The local text does not mention _steps, so the 25 from the settings file must survive the
  // merge.
  EXPECT_EQ(local->Steps(), 25);

  // The environment wins over both; an empty variable counts as unset.
  sources.envClientSecret = "env_secret_abcdefghijklm";
  // The secret is passed in through Sources here, so the process environment stays untouched. The
  // temporary result lives until the comparison is done.
  EXPECT_EQ(Configs::Load(sources)->ClientSecret(), "env_secret_abcdefghijklm");
  sources.envClientSecret = "";
  EXPECT_EQ(Configs::Load(sources)->ClientSecret(), "local_secret_0123456789");
}

TEST_F(ConfigsTest, BrokenLocalFileIsNamedAndItsSecretNeverQuoted) {
  Configs::Sources sources;
  // The settings file is valid, so the error can come only from the local file.
  sources.settings = Write("settings.json", "{}");
  sources.localOverride =
      Write("settings.local.json", R"({"_client_secret": "hidden_secret_value_01" x})");
  engine::Result<Configs> broken = Configs::Load(sources);
  EXPECT_FALSE(broken.Ok());
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // "starts with" test. The place that follows in the message is left open.
  EXPECT_EQ(broken.Error().ToString().rfind(sources.localOverride.string() + ": not valid JSON", 0),
            0u)
      << broken.Error().ToString();
  // A parser's own message may quote the text it last read, which here would include the secret
  // just before the stray x.
  EXPECT_EQ(broken.Error().ToString().find("hidden_secret"), std::string::npos)
      << broken.Error().ToString();

  // This text is valid JSON with the secret inside a list, so it gets past the parser and the type
  // check has to report it without showing the contents.
  Write("settings.local.json", R"({"_client_secret": ["hidden_secret_value_01"]})");
  engine::Result<Configs> mistyped = Configs::Load(sources);
  EXPECT_EQ(mistyped.Error().ToString(),
            sources.localOverride.string() + R"(: field "_client_secret": expected a string)");
}

TEST_F(ConfigsTest, LoadFromPathUsesTheSiblingLocalFileAndTheEnvironmentVariable) {
  // This overload takes just a path and finds the other two sources itself: settings.local.json in
  // the same folder and the variable named by CLIENT_SECRET_ENV.
  fs::path settings = Write("settings.json", "{}");
  Write("settings.local.json", R"({"_client_secret": "from_local_file_000000"})");
  ::unsetenv(Configs::CLIENT_SECRET_ENV);
  // The variable is cleared first because one set on the developer's machine would win over the
  // local file.
  EXPECT_EQ(Configs::Load(settings)->ClientSecret(), "from_local_file_000000");
  ::setenv(Configs::CLIENT_SECRET_ENV, "from_environment_000000", 1);
  // The variable belongs to the whole process, so it is cleared again afterwards for the tests
  // that run later. EXPECT does not leave the test on a mismatch, so that line is still reached.
  EXPECT_EQ(Configs::Load(settings)->ClientSecret(), "from_environment_000000");
  ::unsetenv(Configs::CLIENT_SECRET_ENV);
}

// The shipped file: complete, playable, and without the client secret.
TEST(ShippedSettings, LoadAndMakeAPlayableGameWithoutTheSecretCommitted) {
  // The file is also read as plain JSON because a loaded Configs returns an empty secret both for
  // an empty field and for a missing one.
  std::ifstream in(Configs::DefaultSettingsPath());
  ASSERT_TRUE(in) << Configs::DefaultSettingsPath();
  nlohmann::json raw = nlohmann::json::parse(in);
  // Must come before the indexing below: operator[] on a non-const JSON object adds a missing key
  // as null.
  ASSERT_TRUE(raw.contains("_client_secret"));
  EXPECT_EQ(raw["_client_secret"], "") << "the client secret must not be committed";

  Configs::Sources sources;  // the committed file alone, whatever this machine has locally
  sources.settings = Configs::DefaultSettingsPath();
  engine::Result<Configs> loaded = Configs::Load(sources);
  ASSERT_TRUE(loaded.Ok()) << loaded.Error().ToString();
  const Configs& c = *loaded;
  // Steps, balls per shot and the two background times default to 0, so a value above 0 proves
  // that the shipped file sets them.
  EXPECT_GT(c.Steps(), 0);
  EXPECT_GT(c.BallsPerShot(), 0);
  // Fatal, because the next line reads through the pointer.
  ASSERT_NE(c.FindBallEffect(EBall::BOMB), nullptr);
  EXPECT_GT(c.FindBallEffect(EBall::BOMB)->count, 0);
  EXPECT_GT(c.ScaleBackgroundTime(), 0.0f);
  EXPECT_GT(c.FadeOutBackgroundTime(), 0.0f);
  EXPECT_NE(c.TrajectoryMask() & (1 << PhysicsLayers::BRICK), 0);
  EXPECT_EQ(c.TrajectoryMask() & (1 << PhysicsLayers::BALL), 0) << "the preview ignores balls";
  // Checked first because back() on an empty string is undefined.
  ASSERT_FALSE(c.Domain().empty());
  EXPECT_EQ(c.Domain().back(), '/');
  EXPECT_EQ(c.ClientSecret(), "");
}

}  // namespace
