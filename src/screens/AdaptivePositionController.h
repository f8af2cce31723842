#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace salvo {

// Moves the play field's top and bottom panels to suit the safe area's aspect ratio, and the
// top panel again while a banner is shown. The shift numbers belong to the field's layout and
// are set by the scene builder.
class AdaptivePositionController : public engine::Component {
 public:
  // Bottom shifts for tall (delta <= 0.468), medium (<= 0.54) and wide safe areas; the top
  // panel moves by (0.5 - delta) * 10 + topOffset, and with a banner by bannerOffset more.
  struct Shifts {
    float bottomTall = -1.8f;
    float bottomMedium = -1.4f;
    float bottomWide = -0.7f;
    float topOffset = 0.6f;
    float bannerOffset = 0.88f - 1.0f;
    float topBannerWide = -0.7f;
  };

  void SetupLimits();
  void SetBottomLimit(engine::Transform& tr, float delta);
  float Delta() const { return _delta; }
  void OnBannerShowed();
  void OnBannerHid();

  // Scene set-up.
  void Setup(engine::Transform* top, engine::Transform* bottom, Shifts shifts) {
    _top = top;
    _bottom = bottom;
    _shifts = shifts;
  }
  const Shifts& GetShifts() const { return _shifts; }

 private:
  static void MoveObjectByY(engine::Transform& tr, float y);

  engine::Transform* _top = nullptr;
  engine::Transform* _bottom = nullptr;
  Shifts _shifts;
  float _delta = 0.5625f;
  float _topYStartPos = 0.0f;
};

}  // namespace salvo
