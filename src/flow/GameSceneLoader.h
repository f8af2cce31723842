#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace salvo {

// Tells the game scene that it has loaded: on the scene's first frame, when every object of
// it is awake. The remote values are active by then: the loading scene lets this scene in only
// once they are (or once its time limit has passed), and a scene built directly (tools, tests)
// reads what its service holds from the start.
class GameSceneLoader : public engine::Component {
 public:
  engine::Event<> OnSceneLoaded;

  bool IsLoaded() const { return _loaded; }

  void Start() override;

 private:
  bool _loaded = false;
};

}  // namespace salvo
