#pragma once

#include "engine/core/Ref.h"
#include "screens/BaseView.h"
#include "screens/StartProgressBar.h"

namespace salvo {

// The start screen shown while the game scene loads.
class StartView : public BaseView {
 public:
  void SetStartProgressBar(salvo::StartProgressBar* bar) { _startProgressBar = bar; }
  salvo::StartProgressBar* StartProgressBar() const { return _startProgressBar.Get(); }

 private:
  engine::Ref<salvo::StartProgressBar> _startProgressBar;
};

}  // namespace salvo
