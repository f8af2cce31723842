#pragma once

#include <functional>
#include <string>

namespace salvo {

// An answer of the social SDK to a question for a link: the URL, empty when there is none.
struct AppLinkResult {
  std::string url;
};

// The social SDK: app activations, app events and the links that opened the app, including
// deferred ones (followed before the game was installed). Its callbacks come on the main
// thread, each once, never inside the call that asked.
class ISocialSdk {
 public:
  using LinkCallback = std::function<void(const AppLinkResult&)>;

  virtual ~ISocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;
  virtual void GetAppLink(LinkCallback callback) = 0;
  virtual void FetchDeferredAppLinkData(LinkCallback callback) = 0;
};

}  // namespace salvo
