#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/BallEffectData.h"
#include "engine/core/Result.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "model/EBall.h"

namespace salvo {

class ConfigsReader;

// The game's settings asset: fixed tuning numbers, service settings and links. Every component
// that needs a setting reads the one shared instance; nothing changes it while the game runs
// (the scene builder only attaches the particle templates of the ball effects).
class Configs {
 public:
  // Where the settings come from. The committed file holds no client secret; the local file
  // (optional, any subset of fields) and then the environment variable supply it.
  struct Sources {
    std::filesystem::path settings;
    std::filesystem::path localOverride;  // empty: none
    std::optional<std::string> envClientSecret;
  };

  static constexpr const char* CLIENT_SECRET_ENV = "SALVO_CLIENT_SECRET";

  // The shipped settings file: <assets>/config/settings.json.
  static std::filesystem::path DefaultSettingsPath();
  // `settingsFile`, then settings.local.json next to it, then SALVO_CLIENT_SECRET. Either the
  // settings or an error naming the file and the field that is wrong (never the value).
  static engine::Result<Configs> Load(const std::filesystem::path& settingsFile);
  static engine::Result<Configs> Load(const Sources& sources);

  const std::string& IOSLink() const { return _iOSLink; }
  const std::string& AndroidLink() const { return _androidLink; }
  const std::string& Domain() const { return _domain; }
  const std::string& ClientId() const { return _client_id; }
  const std::string& ClientSecret() const { return _client_secret; }
  const std::string& IOSAdAppKey() const { return _iOSAdAppKey; }
  const std::string& AndroidAdAppKey() const { return _androidAdAppKey; }
  int TopBannerWidth() const { return _topBannerWidth; }
  int TopBannerHeight() const { return _topBannerHeight; }
  int BottomBannerWidth() const { return _bottomBannerWidth; }
  int BottomBannerHeight() const { return _bottomBannerHeight; }
  int MaxInterstitialSuccess() const { return _maxInterstitialSuccess; }
  int InterstitialSuccessStep() const { return _interstitialSuccessStep; }
  float BlockSize() const { return _blockSize; }
  float TimeToSpawn() const { return _timeToSpawn; }
  float TimeToDestroy() const { return _timeToDestroy; }
  float BallRadius() const { return _ballRadius; }
  float BallSpeed() const { return _ballSpeed; }
  float GenerationPeriod() const { return _generationPeriod; }
  int TrajectoryMask() const { return _trajectoryMask; }
  int Steps() const { return _steps; }
  // Before a scene is built only: the field mode plays with a budget that does not run out.
  void SetSteps(int steps) { _steps = steps; }
  int BallsPerShot() const { return _ballsPerShot; }
  const std::vector<BallEffectData>& BallEffects() const { return _ballEffects; }
  float MaxCastDistance() const { return _maxCastDistance; }
  float DistanceBetweenAimBalls() const { return _distanceBetweenAimBalls; }
  float ScaleBackgroundValue() const { return _scaleBackgroundValue; }
  float ScaleBackgroundTime() const { return _scaleBackgroundTime; }
  float FadeOutBackgroundTime() const { return _fadeOutBackgroundTime; }
  int TapToOpenDevelopment() const { return _tapToOpenDevelopment; }
  // Seconds a backend request may take to connect, and in all.
  float HttpConnectTimeout() const { return _httpConnectTimeout; }
  float HttpTimeout() const { return _httpTimeout; }
  // Real seconds the loading scene waits for the remote values before the game opens without.
  float RemoteConfigTimeLimit() const { return _remoteConfigTimeLimit; }

  // The first effect row of `type`, or null.
  const BallEffectData* FindBallEffect(EBall type) const;
  // Scene set-up: attaches the particle template built from the rows of `type`.
  void SetParticleSystem(EBall type, const engine::Template& particleSystem);

 private:
  friend class ConfigsReader;

  std::string _iOSLink;
  std::string _androidLink;
  std::string _domain;
  std::string _client_id = "mobile_app_1";
  std::string _client_secret;
  std::string _iOSAdAppKey;
  std::string _androidAdAppKey;
  int _topBannerWidth = 600;
  int _topBannerHeight = 54;
  int _bottomBannerWidth = 600;
  int _bottomBannerHeight = 54;
  int _maxInterstitialSuccess = 200;
  int _interstitialSuccessStep = 5;
  float _blockSize = 0.432f;
  float _timeToSpawn = 0.015f;
  float _timeToDestroy = 0.8f;
  float _ballRadius = 0.056f;
  float _ballSpeed = 15.0f;
  float _generationPeriod = 0.03f;
  int _trajectoryMask = 0;
  int _steps = 0;
  int _ballsPerShot = 0;
  std::vector<BallEffectData> _ballEffects;
  float _maxCastDistance = 12.0f;
  float _distanceBetweenAimBalls = 0.2f;
  float _scaleBackgroundValue = 0.0f;
  float _scaleBackgroundTime = 0.0f;
  float _fadeOutBackgroundTime = 0.0f;
  int _tapToOpenDevelopment = 15;
  float _httpConnectTimeout = 3.0f;
  float _httpTimeout = 8.0f;
  float _remoteConfigTimeLimit = 5.0f;
};

}  // namespace salvo
