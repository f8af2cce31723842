#pragma once

#include <string>

#include "engine/core/Math.h"
#include "scenes/UiKit.h"

namespace engine {
class Engine;
class GameObject;
class Scene;
}  // namespace engine

namespace salvo {

class AimHintView;
class CanvasManager;
class Configs;
class CoroutineManager;
class GameView;
class LoadingView;
class MainView;
class PauseView;
class SettingsView;
class StartView;
class ToggleView;
class ViewManager;
namespace screens {
class VideoView;
}

// Builds the main canvas and the screens in it, each closed and in its resting place, and
// registers them with the canvas' ViewManager. The screens go in drawing order: whatever is
// built later covers what came before.
class ScreensBuilder {
 public:
  struct Context {
    engine::Scene& scene;
    const Configs* configs = nullptr;
    CoroutineManager* coroutineManager = nullptr;
  };

  explicit ScreensBuilder(const Context& context);

  // The canvas with its CanvasManager and ViewManager, the main screen's backdrop and the
  // safe-area container. Call first.
  engine::GameObject& BuildCanvas();
  // Every screen of the game scene, in drawing order.
  void BuildGameScreens();

  StartView& BuildStart();
  MainView& BuildMain();
  GameView& BuildGame();
  PauseView& BuildPause();
  SettingsView& BuildSettings();
  screens::VideoView& BuildVideo();
  LoadingView& BuildLoading();

  UiKit& Kit() { return kit_; }
  engine::GameObject& Canvas() const { return *canvas_; }
  engine::GameObject& SafeArea() const { return *safeArea_; }
  CanvasManager& GetCanvasManager() const { return *canvasManager_; }
  ViewManager& GetViewManager() const { return *viewManager_; }

 private:
  // A screen's root over the whole safe area, closed.
  engine::GameObject& ScreenRoot(const char* name);
  // The sound or music line of the pause and settings cards.
  ToggleView& SwitchRow(engine::GameObject& card, const char* name, const char* icon,
                        const char* caption, float y);
  // A card's heading and its close button.
  engine::Button& CardHeader(engine::GameObject& card, const char* title);
  AimHintView& BuildAimHint(engine::GameObject& parent, const char* name, float scale);
  void BuildMainBackdrop();
  // Faint tiles in the bricks' colours behind the title screens.
  void Decorate(engine::GameObject& parent, unsigned seed);

  Context context_;
  UiKit kit_;
  engine::GameObject* canvas_ = nullptr;
  engine::GameObject* safeArea_ = nullptr;
  engine::GameObject* mainBackdrop_ = nullptr;
  CanvasManager* canvasManager_ = nullptr;
  ViewManager* viewManager_ = nullptr;
};

}  // namespace salvo
