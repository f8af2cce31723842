#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Http.h"
#include "engine/platform/LaunchChannel.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/routine/Routines.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Input.h"
#include "engine/video/Video.h"

namespace engine {

// Owns the subsystems and the scenes, and runs one frame in a fixed order:
//   fixed steps (FixedUpdate, physics step with its contact callbacks), input, Start and
//   Update, HTTP answers, routines, tweens, LateUpdate, render, end-of-frame routines, deferred
//   destroys, then a step of a scene loading in the background.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Subsystems are declared before the scenes so that they outlive every component.
  Time time;
  Screen screen;
  AppInfo application;
  Routines routines;
  Tweens tweens;
  Physics2D physics;
  Input input;
  Graphics graphics;
  Audio audio;
  Video video;
  Http http;
  Clipboard clipboard;
  // Later launches of the program hand this run their link or push message here (when the
  // program listens); each one opens the app again (AppInfo::Open) and resumes it.
  LaunchChannel launches;
  // The scenes of the build by index, and their (asynchronous) loading.
  SceneManager sceneManager;

  Scene& CreateScene(std::string name);
  // Tears the scene down now (between frames).
  void UnloadScene(Scene& scene);
  const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
  Scene* FindScene(const std::string& name) const;

  // One frame of `unscaledDelta` real seconds.
  void Frame(float unscaledDelta);
  // Runs frames of `frameDelta` until `seconds` of real time have passed (tests, tools).
  void Advance(double seconds, float frameDelta = 1.0f / 60.0f);

  void Pause(bool paused);
  // The window gained or lost the keyboard focus (SdlInput passes it on).
  void Focus(bool focused);
  // Ends the run after this frame; a non-zero code is what the process exits with (a scene
  // builder that finds its content broken quits with 1).
  void Quit(int exitCode = 0) {
    quitRequested_ = true;
    if (exitCode != 0) exitCode_ = exitCode;
  }
  bool QuitRequested() const { return quitRequested_; }
  int ExitCode() const { return exitCode_; }

 private:
  friend class SceneManager;
  // Takes a scene made apart from the running ones (a background load) into the frame loop.
  Scene& AdoptScene(std::unique_ptr<Scene> scene);

  template <class F>
  void ForScenes(F&& f) {
    for (size_t i = 0; i < scenes_.size(); ++i)
      f(*scenes_[i]);
  }

  std::vector<std::unique_ptr<Scene>> scenes_;
  bool quitRequested_ = false;
  int exitCode_ = 0;
};

}  // namespace engine
