#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace salvo {

// A screen's named animation clips. A clip is a function that starts a tween (usually a
// sequence) on the objects the screen's builder gave it; an optional reset puts those objects
// back when the clip is stopped. Playing a clip that is playing restarts it. Hiding the object
// of this component stops (and resets) every clip.
class AnimationClips : public engine::Component {
 public:
  using Start = std::function<engine::TweenHandle(engine::Tweens& tweens)>;
  using Reset = std::function<void()>;

  // The first clip added is the default one.
  void Add(std::string name, Start start, Reset reset = {});
  bool Has(std::string_view name) const;
  const std::string& DefaultClip() const;

  // The default clip; false when there is none or the object is hidden.
  bool Play();
  bool Play(std::string_view name);
  // Kills the clip where it is (no completion callbacks) and runs its reset.
  void Stop(std::string_view name);
  void Stop();
  bool IsPlaying(std::string_view name) const;
  bool IsPlaying() const;
  // Plays the default clip every time the object is shown.
  void SetPlayAutomatically(bool play) { _playAutomatically = play; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Clip {
    std::string name;
    Start start;
    Reset reset;
    engine::TweenHandle running;
  };
  Clip* Find(std::string_view name);
  const Clip* Find(std::string_view name) const;
  static void StopClip(Clip& clip);

  std::vector<Clip> _clips;
  bool _playAutomatically = false;
};

}  // namespace salvo
