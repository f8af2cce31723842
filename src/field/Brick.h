#pragma once

#include <functional>

#include "content/BrickSource.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Routines.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "field/Moving.h"
#include "field/TintedSprite.h"
#include "model/EBrickType.h"
#include "model/ELostVariant.h"

namespace salvo {

class Ball;
class BaseExplosion;
class BaseParticleView;
class BrickStyleView;
class CoroutineManager;
struct BrickStyleData;

// One numbered block of the field. Every counted ball contact lowers `Toughness` by one; at
// zero the brick breaks. It draws itself from its style table, flashes when hit, and reports
// breaking, reaching a loss line and the distance zone through its events.
class Brick : public engine::Component, public BrickSource {
 public:
  static constexpr int DEFAULT_TOUGHNESS = 10;
  static constexpr float HIT_FLASH_TIME = 0.3f;
  static constexpr float EXPLOSION_STOP_DELAY = 0.2f;
  static constexpr float WARNING_FADE_ALPHA = 0.1f;
  static constexpr float WARNING_FADE_TIME = 1.2f;
  static constexpr float BLOWN_AWAY_SCALE = 0.2f;
  // Numbers longer than this many digits are drawn smaller so they stay inside the tile.
  static constexpr int FULL_SIZE_DIGITS = 2;

  engine::Event<Brick*> OnBrickDestroyed;
  engine::Event<Brick*, Ball*> OnBallHit;
  engine::Event<ELostVariant> OnBrickHitBottom;
  engine::Event<bool> OnChangeWarningDistanceState;

  int Toughness = DEFAULT_TOUGHNESS;

  // Set on the template.
  void SetCoroutineManager(CoroutineManager* coroutineManager);
  void SetBrickSprite(engine::SpriteRenderer* sprite) { _brickSprite = sprite; }
  void SetBoxCollider2D(engine::BoxCollider2D* collider) { _boxCollider2D = collider; }
  void SetMoving(salvo::Moving* moving) { _moving = moving; }
  void SetExplosion(BaseExplosion* explosion);
  void SetWarningFrame(engine::SpriteRenderer* frame) { _warningFrame = frame; }
  void SetText(engine::TextRenderer* text) { _text = text; }
  void SetBaseParticleView(BaseParticleView* view);
  void SetBrickStyleView(BrickStyleView* view);

  EBrickType BrickType() const override { return _brickType; }
  void SetBrickType(EBrickType brickType) { _brickType = brickType; }
  engine::TextRenderer* Text() const { return _text.Get(); }
  salvo::Moving* Moving() const { return _moving.Get(); }
  void SetIsBricksActive(bool active) { _isBricksActive = active; }
  bool IsBricksActive() const { return _isBricksActive; }
  bool CanDestroy() const { return _canDestroy; }
  int SpriteChangeThreshold() const { return _spriteChangeThreshold; }
  engine::SpriteRenderer* BrickSprite() const { return _brickSprite.Get(); }
  engine::BoxCollider2D* BoxCollider() const { return _boxCollider2D.Get(); }
  engine::SpriteRenderer* WarningFrame() const { return _warningFrame.Get(); }
  BaseExplosion* Explosion() const { return _explosion.Get(); }
  BaseParticleView* ParticleView() const { return _baseParticleView.Get(); }
  bool IsWarningFramePlaying() const { return _sequence.IsActive(); }

  // Right after creation, with the number the spawner has already put into `Toughness`.
  void Setup(int toughness);
  // Hit feedback without changing the number.
  void PlayHit();
  // Breaks in place. A brick that has already started to break ignores it.
  void PlayDestroy();
  // Breaks by shrinking away over `time` seconds. Ignored once the brick is breaking.
  void PlayAnimationDestroy(float time);
  // Refreshes the body when the number has fallen to the sprite-change threshold.
  void TryUpdateSprite();

  // The catalogue's view of the brick.
  int CapturedToughness() const override { return Toughness; }
  const engine::Transform& CapturedTransform() const override { return transform(); }
  const MovingSource* CapturedMoving() const override { return _moving.Get(); }

  // Threshold below which the body is refreshed at once after a hit (-1: never).
  static int SpriteChangeThresholdFor(int currentToughness);

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  void UpdateText(engine::TextRenderer* text, int toughness);
  void UpdateSprite(int toughness);
  const BrickStyleData& GetBrickStyle(int toughness) const;
  void TryExplosion();
  void StartWarningFrame();
  void EndWarningFrame();
  // Shows the hit flash of `style` now and its resting look HIT_FLASH_TIME later.
  void BrickSpritesAnimation(const BrickStyleData& style);
  void SetBodySprite(const TintedSprite& sprite);
  // A delayed call on the scene's timer service (or on the brick when there is none).
  void After(float seconds, std::function<void()> call);

  EBrickType _brickType = EBrickType::DEFAULT;
  engine::Ref<CoroutineManager> _coroutineManager;
  engine::Ref<engine::SpriteRenderer> _brickSprite;
  engine::Ref<engine::BoxCollider2D> _boxCollider2D;
  engine::Ref<salvo::Moving> _moving;
  engine::Ref<BaseExplosion> _explosion;
  engine::Ref<engine::SpriteRenderer> _warningFrame;
  engine::Ref<engine::TextRenderer> _text;
  engine::Ref<BaseParticleView> _baseParticleView;
  engine::Ref<BrickStyleView> _brickStyleView;
  bool _isBricksActive = false;
  bool _canDestroy = true;
  int _spriteChangeThreshold = -1;
  engine::TweenHandle _sequence;
  // The running hit flash: kept on the brick and ended by Update rather than by a routine, so a
  // hit (several a frame with a full burst) costs no allocation.
  bool _flashing = false;
  double _flashEndsAt = 0.0;
  TintedSprite _flashRestSprite;
  float _textFontSize = 0.0f;  // the template's number size, for two digits
};

}  // namespace salvo
