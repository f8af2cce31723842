#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/Diagnostics.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() {
  CancelLoads();
}

int SceneManager::AddScene(std::string name, Recipe recipe) {
  list_.push_back({std::move(name), std::move(recipe)});
  return static_cast<int>(list_.size()) - 1;
}

std::string SceneManager::SceneName(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
  return list_[static_cast<size_t>(buildIndex)].name;
}

bool SceneManager::ValidIndex(int buildIndex, const char* call) const {
  if (buildIndex >= 0 && buildIndex < SceneCount()) return true;
  Diagnostics::Warn(std::string(call) + ": no scene at build index " + std::to_string(buildIndex) +
                    " (the build has " + std::to_string(SceneCount()) + ")");
  return false;
}

std::unique_ptr<Scene> SceneManager::Make(int buildIndex, Recipe& recipe, SceneBuild& build) {
  const Entry& entry = list_[static_cast<size_t>(buildIndex)];
  auto scene = std::make_unique<Scene>(engine_, entry.name);
  // Held asleep until activation: objects made by the steps wake together, as in one build.
  ++scene->constructionDepth_;
  // A recipe that is itself a coroutine keeps referring to its captures: the copy it runs
  // from stays put while the build lasts, whatever the list does meanwhile.
  recipe = entry.recipe;
  if (recipe) build = recipe(*scene);
  return scene;
}

Scene& SceneManager::Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    // Copied first: unloading changes the engine's list.
    std::vector<Scene*> others;
    for (const auto& s : engine_.Scenes())
      others.push_back(s.get());
    for (Scene* other : others)
      engine_.UnloadScene(*other);
  }
  Scene& active = engine_.AdoptScene(std::move(scene));
  if (--active.constructionDepth_ == 0) active.EndConstruction();
  return active;
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (!ValidIndex(buildIndex, "LoadScene")) return nullptr;
  Recipe recipe;
  SceneBuild build;
  std::unique_ptr<Scene> scene = Make(buildIndex, recipe, build);
  build.Finish();
  Scene& active = Activate(std::move(scene), mode);
  sceneLoaded.Invoke(active, mode);
  return &active;
}

SceneLoadOperation* SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (!ValidIndex(buildIndex, "LoadSceneAsync")) return nullptr;
  auto op = std::make_unique<SceneLoadOperation>();
  op->buildIndex_ = buildIndex;
  op->mode_ = mode;
  loads_.push_back(std::move(op));
  return loads_.back().get();
}

void SceneManager::Advance() {
  finished_.clear();
  if (loads_.empty()) return;
  SceneLoadOperation& op = *loads_.front();
  bool failed = false;
  if (!op.pending_) {
    failed = !CallbackGuard::Run(
        {"scene recipe"}, [&] { op.pending_ = Make(op.buildIndex_, op.recipe_, op.build_); });
  } else if (!op.build_.Done()) {
    failed = !CallbackGuard::Run({"scene build step"}, [&] { op.build_.Step(); });
  }
  if (failed) {
    // A scene that cannot be made is dropped; the operation ends without one.
    op.build_ = SceneBuild();
    op.pending_.reset();
    op.recipe_ = nullptr;
  } else {
    op.SetProgress(SceneLoadOperation::kReadyProgress *
                   (op.build_.Done() ? 1.0f : op.build_.Progress()));
    if (!op.build_.Done() || !op.allowSceneActivation_) return;
  }

  std::unique_ptr<SceneLoadOperation> done = std::move(loads_.front());
  loads_.erase(loads_.begin());
  if (done->pending_) done->scene_ = &Activate(std::move(done->pending_), done->mode_);
  SceneLoadOperation& ended = *done;
  finished_.push_back(std::move(done));
  ended.Complete();
  if (ended.scene_) sceneLoaded.Invoke(*ended.scene_, ended.mode_);
}

void SceneManager::CancelLoads() {
  // The scenes go with their objects asleep: nothing of them ever woke.
  loads_.clear();
  finished_.clear();
}

}  // namespace engine
