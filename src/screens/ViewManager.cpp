/*
 * Finds a screen by its EView, opens or closes it, then raises the event if asked; when no screen
 * matches, nothing happens and no event is raised.
 */
#include "screens/ViewManager.h"

namespace salvo {

void ViewManager::ShowView(EView viewType, bool withEvent) {
  BaseView* view = Find(viewType);
  if (!view) return;
  view->Open();
  if (withEvent) OnShowView.Invoke(viewType);
}

void ViewManager::HideView(EView viewType, bool withEvent) {
  BaseView* view = Find(viewType);
  if (!view) return;
  view->Close();
  if (withEvent) OnHideView.Invoke(viewType);
}

IBaseView* ViewManager::GetView(EView view) const {
  return Find(view);
}

// References that have become null are passed over.
BaseView* ViewManager::Find(EView view) const {
  for (const engine::Ref<BaseView>& candidate : _baseViews)
    if (candidate && candidate->View() == view) return candidate.Get();
  return nullptr;
}

}  // namespace salvo
