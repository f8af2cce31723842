#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/ISocialSdk.h"

namespace salvo {

// The social SDK of this platform. It initialises on the frame after it is asked; the app
// link it tells is the address a later launch opened the running game with (the address the
// game started with is the scene's own, told at its start), each one once; a deferred link
// exists only when the scene set-up hands one in (this platform installs no game from a
// link), told once. Every answer comes on a later frame. Activations are counted and logged.
class LocalSocialSdk : public engine::Component, public ISocialSdk {
 public:
  void SetDeferredLink(std::string link) { _deferredLink = std::move(link); }
  int Activations() const { return _activations; }

  bool IsInitialized() const override { return _initialized; }
  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override;
  void GetAppLink(LinkCallback callback) override;
  void FetchDeferredAppLinkData(LinkCallback callback) override;

  void Awake() override;
  void Update() override;

 private:
  bool _initialized = false;
  bool _initPending = false;
  std::function<void()> _onInitComplete;
  int _activations = 0;
  int _linkRevisionTold = 0;
  std::string _deferredLink;
  std::vector<std::function<void()>> _answers;
};

}  // namespace salvo
