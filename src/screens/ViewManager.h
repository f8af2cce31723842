#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "model/EView.h"
#include "screens/BaseView.h"

namespace salvo {

// Opens and closes the scene's screens by their EView and, when asked, tells the mediator.
// It keeps no state of its own: which screens are open is which screen objects are active.
class ViewManager : public engine::Component {
 public:
  engine::Event<EView> OnShowView;
  engine::Event<EView> OnHideView;

  // Scene set-up: the screens, in the order GetView searches them.
  void AddView(BaseView& view) { _baseViews.emplace_back(view); }

  // Opens the screen (again, if it is open) and then raises OnShowView when `withEvent`.
  void ShowView(EView viewType, bool withEvent);
  // Closes the screen (again, if it is closed) and then raises OnHideView when `withEvent`.
  void HideView(EView viewType, bool withEvent);
  // The first registered screen with that EView, or null.
  IBaseView* GetView(EView view) const;
  template <class T>
  T* GetView(EView view) const {
    return dynamic_cast<T*>(GetView(view));
  }

 private:
  BaseView* Find(EView view) const;

  std::vector<engine::Ref<BaseView>> _baseViews;
};

}  // namespace salvo
