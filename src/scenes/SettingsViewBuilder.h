#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class Configs;
class SettingsView;
class UiKit;

// The settings card: sound and music switches, share, and the version line whose taps open
// the developer screen.
// Built closed under `safeArea`; the caller registers it with the view manager.
class SettingsViewBuilder {
 public:
  static SettingsView& Build(UiKit& kit, engine::GameObject& safeArea, const Configs* configs);
};

}  // namespace salvo
