#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/AsyncOperation.h"
#include "engine/scene/SceneBuild.h"

namespace engine {

class Engine;
class Scene;

enum class LoadSceneMode { Single, Additive };

// A scene being loaded in the background. Its progress climbs to 0.9 while the scene is built
// and stays there until activation is allowed; then the scene replaces the others (single
// mode) or joins them, and the operation is done.
class SceneLoadOperation : public AsyncOperation {
 public:
  bool AllowSceneActivation() const { return allowSceneActivation_; }
  void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
  int BuildIndex() const { return buildIndex_; }
  // The scene once it is active; null before.
  Scene* LoadedScene() const { return scene_; }

  // What progress reads when the scene is built and waits for activation.
  static constexpr float kReadyProgress = 0.9f;

 private:
  friend class SceneManager;

  int buildIndex_ = -1;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  bool allowSceneActivation_ = true;
  std::function<SceneBuild(Scene&)> recipe_;
  std::unique_ptr<Scene> pending_;
  SceneBuild build_;
  Scene* scene_ = nullptr;
};

// The scenes of the build, by build index, and their loading. Each scene has a recipe that
// makes its content (a SceneBuild, in steps). A synchronous load makes the scene at once; an
// asynchronous one makes it apart from the running scenes, one step a frame between frames,
// with its objects asleep until it is activated, so nothing of it updates, draws or collides
// before. Loads run one after another, in the order they were asked for.
class SceneManager {
 public:
  using Recipe = std::function<SceneBuild(Scene& scene)>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Appends a scene to the build; returns its build index (0 for the first).
  int AddScene(std::string name, Recipe recipe);
  int SceneCount() const { return static_cast<int>(list_.size()); }
  // The name of a build index; empty when there is none.
  std::string SceneName(int buildIndex) const;

  // Makes the scene now (single mode: after unloading every other scene). Null, with a
  // warning, for an index outside the build.
  Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Starts making the scene in the background. Null, with a warning, for an index outside the
  // build. The operation belongs to the manager and lives until the frame after it is done.
  SceneLoadOperation* LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  bool IsLoading() const { return !loads_.empty(); }

  // Raised when a scene loaded by this manager has become active (its objects awake).
  Event<Scene&, LoadSceneMode> sceneLoaded;

  // The engine calls this once a frame, after the frame's destroys: the next step of the load
  // under way, and its activation once built and allowed.
  void Advance();
  // Drops every load under way without waking anything of it (the engine is going away).
  void CancelLoads();

 private:
  struct Entry {
    std::string name;
    Recipe recipe;
  };

  bool ValidIndex(int buildIndex, const char* call) const;
  std::unique_ptr<Scene> Make(int buildIndex, Recipe& recipe, SceneBuild& build);
  Scene& Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode);

  Engine& engine_;
  std::vector<Entry> list_;
  std::vector<std::unique_ptr<SceneLoadOperation>> loads_;
  std::vector<std::unique_ptr<SceneLoadOperation>> finished_;
};

}  // namespace engine
