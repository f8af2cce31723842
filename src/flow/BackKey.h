#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace salvo {

class AdsManager;
class ViewManager;
enum class EView : int;

// Escape, the desktop's back key, does what the topmost screen's own way back does, through
// that screen's button as a click would: in a level it pauses and on the pause screen it
// resumes; the levels list, settings, developer and debug screens and the win screen close;
// the rate screen says "later". On the main screen it quits the game (the progress is already
// stored). It does nothing while the loading overlay or a video is up, nor on the fail screen,
// which asks for a choice. Over everything an ad on screen takes it: it closes the ad once the
// ad's close button is up, and does nothing before.
class BackKey : public engine::Component {
 public:
  void SetViewManager(ViewManager* views) { _views = views; }
  void SetAdsManager(AdsManager* ads) { _ads = ads; }

  void Update() override;

 private:
  bool IsOpen(EView view) const;
  // The active, clickable button named `name` on the screen `view`, or none.
  engine::Button* ButtonOn(EView view, const char* name) const;

  engine::Ref<ViewManager> _views;
  engine::Ref<AdsManager> _ads;
};

}  // namespace salvo
