#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/Configs.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "scenes/GameScreensBuilder.h"
#include "scenes/MainCanvasBuilder.h"
#include "scenes/StartViewBuilder.h"
#include "scenes/UiKit.h"
#include "screens/StartView.h"
#include "screens/ViewManager.h"
#include "util/CoroutineManager.h"

namespace screenstest {

using engine::Vec2;

// Every screen of the game scene, built as the game builds them, with taps routed through
// the engine's input like a player's.
class ScreensTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  ScreensTest() {
    {
      engine::Scene::ConstructionScope scope(scene);
      timers = &scene.CreateObject("Coroutine Manager").AddComponent<salvo::CoroutineManager>();
      salvo::UiKit kit(scene, engine.graphics);
      salvo::MainCanvas main = salvo::MainCanvasBuilder::Build(kit);
      views = main.viewManager;
      views->AddView(salvo::StartViewBuilder::Build(kit, *main.safeArea));
      salvo::GameScreensBuilder::Build({kit, main, &configs, timers});
      canvas = main.canvas->GetComponent<engine::Canvas>();
    }
    engine.Frame(kDt);
  }

  template <class T>
  T& View(salvo::EView view) {
    T* typed = views->GetView<T>(view);
    EXPECT_NE(typed, nullptr);
    return *typed;
  }

  // A finger down and up on the centre of `button`, one frame each.
  void Tap(const engine::Button& button) {
    engine::Rect r = button.rectTransform().CanvasRect();
    Vec2 at = canvas->CanvasToScreen(r.Center());
    engine.input.Push({engine::PointerEvent::Type::Down, 0, at});
    engine.Frame(kDt);
    engine.input.Push({engine::PointerEvent::Type::Up, 0, at});
    engine.Frame(kDt);
  }
  void Run(double seconds) { engine.Advance(seconds, kDt); }

  // An object of the canvas by its path below the safe area ("Main View/Play Button").
  engine::GameObject& Find(const std::string& path) {
    engine::GameObject* go = scene.Find("Main Canvas/Safe Area/" + path);
    EXPECT_NE(go, nullptr) << path;
    return *go;
  }
  engine::Button& ButtonAt(const std::string& path) {
    engine::Button* b = Find(path).GetComponent<engine::Button>();
    EXPECT_NE(b, nullptr) << path;
    return *b;
  }

  salvo::Configs configs;
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("game");
  salvo::CoroutineManager* timers = nullptr;
  salvo::ViewManager* views = nullptr;
  engine::Canvas* canvas = nullptr;
};

// Counts the raises of an event.
struct Counter {
  int count = 0;
  void Hit() { ++count; }
};

}  // namespace screenstest
