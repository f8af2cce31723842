/*
 * Holds link requests as closures and runs them from Update, so no callback runs inside the call
 * that asked for it. A pending Init finishes first, ahead of the answers of the same frame. Links
 * are looked up when the answer runs, so one that arrives after the request is still told.
 */
#include "services/LocalSocialSdk.h"

#include "engine/Engine.h"
#include "util/Logger.h"

namespace salvo {

void LocalSocialSdk::Awake() {
  // The address the run started with is not an app link of this SDK: the scene tells it.
  _linkRevisionTold = engine().application.LinkRevision();
}

void LocalSocialSdk::Init(std::function<void()> onInitComplete) {
  // A repeated Init is dropped together with its callback.
  if (_initialized || _initPending) return;
  _initPending = true;
  _onInitComplete = std::move(onInitComplete);
}

void LocalSocialSdk::ActivateApp() {
  ++_activations;
  Logger::Log("Social: app activated");
}

void LocalSocialSdk::GetAppLink(LinkCallback callback) {
  _answers.push_back([this, callback = std::move(callback)] {
    const engine::AppInfo& app = engine().application;
    AppLinkResult result;
    if (app.LinkRevision() != _linkRevisionTold) {
      _linkRevisionTold = app.LinkRevision();
      result.url = app.AbsoluteURL();
    }
    callback(result);
  });
}

void LocalSocialSdk::FetchDeferredAppLinkData(LinkCallback callback) {
  _answers.push_back([this, callback = std::move(callback)] {
    AppLinkResult result;
    // The swap leaves the stored link empty, so a second request gets an empty url.
    result.url.swap(_deferredLink);
    callback(result);
  });
}

void LocalSocialSdk::Update() {
  if (_initPending) {
    _initPending = false;
    _initialized = true;
    std::function<void()> done = std::move(_onInitComplete);
    _onInitComplete = nullptr;
    if (done) done();
  }
  if (_answers.empty()) return;
  std::vector<std::function<void()>> answers;
  // An answer that asks again is queued for the next update.
  answers.swap(_answers);
  for (const std::function<void()>& answer : answers)
    answer();
}

}  // namespace salvo
