#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace salvo {

// Moves the play field's top and bottom panels to suit the safe area's aspect ratio, and the
// top panel again while a banner is shown. The shift numbers belong to the field's layout and
// are set by the scene builder; the defaults are those of a field laid out for a camera of
// size 5 that keeps the design width.
class AdaptivePositionController : public engine::Component {
 public:
  // Bottom shifts for tall (delta <= 0.468), medium (<= 0.54) and wide safe areas; the top
  // panel moves by (0.5 - delta) * topSlope + topOffset, and while a banner shows by
  // (0.5 - delta) * topSlope + bannerOffset up to delta 0.54 and by topBannerWide above.
  struct Shifts {
    float bottomTall = -1.8f;
    float bottomMedium = -1.4f;
    float bottomWide = -0.7f;
    float topSlope = 10.0f;
    float topOffset = 0.6f;
    float bannerOffset = 0.88f - 1.0f;
    float topBannerWide = -0.7f;
  };

  void SetupLimits();
  void SetBottomLimit(engine::Transform& tr, float delta);
  float Delta() const { return _delta; }
  void OnBannerShowed();
  void OnBannerHid();

  // After the screen changed: works the delta out again and puts every panel where the new
  // delta wants it, from the positions the shifts started at, so fits never add up (a
  // panel's own moves since, such as the bottom panel's rise, are kept). Returns how far the
  // bottom panel moved. Does nothing before SetupLimits.
  float Refit();

  // Scene set-up. `bottomFollowers` are moved with the bottom panel by the same shift.
  void Setup(engine::Transform* top, engine::Transform* bottom, Shifts shifts,
             std::vector<engine::Transform*> bottomFollowers = {});
  const Shifts& GetShifts() const { return _shifts; }
  float BottomShift(float delta) const;
  float TopLimitShift(float delta) const;
  float TopBannerShift(float delta) const;

 private:
  enum class TopState { START, LIMIT, BANNER };
  struct Moved {
    engine::Ref<engine::GameObject> object;
    float shift = 0.0f;  // the bottom shift it carries now
  };

  static void MoveObjectByY(engine::Transform& tr, float y);
  float SafeDelta() const;
  void PlaceTop();

  engine::Ref<engine::GameObject> _top;
  engine::Ref<engine::GameObject> _bottom;
  std::vector<engine::Ref<engine::GameObject>> _bottomFollowers;
  Shifts _shifts;
  float _delta = 0.5625f;
  float _topYStartPos = 0.0f;
  TopState _topState = TopState::START;
  std::vector<Moved> _moved;
  bool _limitsSet = false;
};

}  // namespace salvo
