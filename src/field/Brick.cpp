/*
 * Turns ball contacts into a falling number, and that number into looks, particles and events. A
 * contact goes through OnCollisionEnter2D to PlayHit or PlayDestroy. PlayDestroy and
 * PlayAnimationDestroy share _canDestroy, which nothing here sets back to true, so just one of
 * them takes effect. Both remove the object through After, so it outlives its collider while the
 * break is shown. Trigger zones drive a separate warning pulse, held in _sequence.
 */
#include "field/Brick.h"

#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/physics/Collision2D.h"
#include "field/Ball.h"
#include "field/BaseExplosion.h"
#include "field/BaseParticleView.h"
#include "field/BrickStyleView.h"
#include "util/CoroutineManager.h"

namespace salvo {

namespace {
constexpr const char* kBallTag = "ball";
constexpr const char* kSceneEndTag = "sceneEnd";
constexpr const char* kSceneEndCommonTag = "sceneEndCommon";
constexpr const char* kWarningBlockTag = "warningBlock";
constexpr const char* kDistanceZoneTag = "distanceZone";
}  // namespace

void Brick::SetCoroutineManager(CoroutineManager* coroutineManager) {
  _coroutineManager = coroutineManager;
}
void Brick::SetExplosion(BaseExplosion* explosion) {
  _explosion = explosion;
}
void Brick::SetBaseParticleView(BaseParticleView* view) {
  _baseParticleView = view;
}
void Brick::SetBrickStyleView(BrickStyleView* view) {
  _brickStyleView = view;
}

void Brick::Awake() {
  // A manager set on the template wins over the scene search. If neither gives one, After falls
  // back to a routine on the brick.
  if (!_coroutineManager) _coroutineManager = scene().FindComponent<CoroutineManager>();
  if (_text) _textFontSize = _text->FontSize();
}

int Brick::SpriteChangeThresholdFor(int currentToughness) {
  if (currentToughness <= 5) return -1;
  if (currentToughness <= 10) return 5;
  if (currentToughness > 140) return 140;
  // 11..20 -> 10, 21..30 -> 20, ..., 131..140 -> 130
  return ((currentToughness - 1) / 10) * 10;
}

void Brick::Setup(int toughness) {
  UpdateText(_text.Get(), toughness);
  UpdateSprite(toughness);
  if (_baseParticleView) {
    // The material is picked by the member, not the argument, so both must hold the same number
    // here.
    const Material& material = GetBrickStyle(Toughness).material;
    _baseParticleView->SetupHitParticles(material);
    _baseParticleView->SetupDestroyParticles(material);
  }
  if (_explosion) {
    _explosion->SetType(_brickType);
    _explosion->StartDefaultAnimation();
  }
}

const BrickStyleData& Brick::GetBrickStyle(int toughness) const {
  // Static, because the method returns a reference that must stay valid after the call.
  static const BrickStyleData kNoStyle{};
  return _brickStyleView ? _brickStyleView->GetBrickStyle(toughness) : kNoStyle;
}

void Brick::UpdateText(engine::TextRenderer* text, int toughness) {
  if (!text) return;
  std::string number = std::to_string(toughness);
  if (_textFontSize > 0.0f) {
    const auto digits = static_cast<float>(number.size());
    const auto full = static_cast<float>(FULL_SIZE_DIGITS);
    // Three digits get 2.4 / 3 = 0.8 of the template size, four get 0.6. Scaling from the stored
    // size rather than the current one keeps repeated updates from shrinking the text further.
    text->SetFontSize(digits > full ? _textFontSize * (full + 0.4f) / digits : _textFontSize);
  }
  text->SetText(std::move(number));
  text->SetColor(GetBrickStyle(toughness).textColor);
}

void Brick::SetBodySprite(const TintedSprite& sprite) {
  if (!_brickSprite) return;
  _brickSprite->SetSprite(sprite.sprite);
  _brickSprite->SetColor(sprite.color);
}

void Brick::UpdateSprite(int toughness) {
  _spriteChangeThreshold = SpriteChangeThresholdFor(toughness);
  SetBodySprite(GetBrickStyle(toughness).defaultSprite);
}

void Brick::TryUpdateSprite() {
  if (_spriteChangeThreshold >= Toughness) UpdateSprite(Toughness);
}

void Brick::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::GameObject& other = collision.gameObject();
  if (!other.CompareTag(kBallTag) || !_isBricksActive) return;
  Ball* ball = other.GetComponent<Ball>();
  Toughness -= 1;
  if (Toughness == 0 && _canDestroy) {
    PlayDestroy();
  } else {
    PlayHit();
  }
  // Runs after PlayHit, so a hit that reaches the threshold replaces the flash sprite with the new
  // resting one at once. Going from 11 to 10 meets the threshold of 10, and UpdateSprite then
  // lowers it to 5.
  if (_spriteChangeThreshold >= Toughness) UpdateSprite(Toughness);
  // On the final hit, listeners get OnBrickDestroyed before this event.
  OnBallHit.Invoke(this, ball);
}

void Brick::PlayHit() {
  const BrickStyleData& style = GetBrickStyle(Toughness);
  if (_baseParticleView) _baseParticleView->PlayHitEffect(style.material, true);
  UpdateText(_text.Get(), Toughness);
  // A new flash replaces one still running, so an older flash cannot put back the look of a
  // number the brick no longer has.
  BrickSpritesAnimation(style);
}

void Brick::BrickSpritesAnimation(const BrickStyleData& style) {
  // The style is taken once: the flash and the rest it returns to belong to the same number.
  SetBodySprite(style.interactionSprite);
  _flashRestSprite = style.defaultSprite;
  _flashEndsAt = engine().time.GameTime() + static_cast<double>(HIT_FLASH_TIME);
  _flashing = true;
}

void Brick::Update() {
  // Game time, as a timed wait would count it (frozen while the time scale is 0).
  constexpr double kTolerance = 1e-6;
  // The tolerance ends the flash on the intended frame even when rounding leaves the clock a hair
  // short of the end time.
  if (_flashing && engine().time.GameTime() + kTolerance >= _flashEndsAt) {
    _flashing = false;
    SetBodySprite(_flashRestSprite);
  }
}

void Brick::After(float seconds, std::function<void()> call) {
  if (_coroutineManager && _coroutineManager->IsActiveAndEnabled()) {
    _coroutineManager->SetTimeout(seconds, std::move(call));
    return;
  }
  // No timer service: the brick hosts the call itself (it lives at least as long as the call
  // matters to it).
  auto wait = [](float s, std::function<void()> f) -> engine::Routine {
    // The lambda captures nothing and takes its data by value: a coroutine frame keeps copies of
    // parameters, while captures would be gone with the lambda once After returns.
    co_await engine::WaitForSeconds{s};
    f();
  };
  engine().routines.Start(*this, wait(seconds, std::move(call)));
}

void Brick::TryExplosion() {
  if (!_explosion) return;
  _explosion->Play();
  engine::Ref<BaseExplosion> explosion(_explosion);
  After(EXPLOSION_STOP_DELAY, [explosion] {
    // The explosion may be destroyed during the delay, hence the check through the Ref.
    if (explosion) explosion->Stop();
  });
}

void Brick::PlayDestroy() {
  // A chain of explosions can reach a brick that is already breaking: it reports only once.
  if (!_canDestroy) return;
  EndWarningFrame();
  TryExplosion();
  if (auto* text = _text.Get()) scene().Destroy(&text->gameObject());
  _text.Reset();
  if (_baseParticleView)
    _baseParticleView->PlayDestroyEffect(GetBrickStyle(Toughness).material, true);
  if (_brickSprite) _brickSprite->SetEnabled(false);
  if (_boxCollider2D) _boxCollider2D->SetEnabled(false);
  // Cleared before the event goes out, so a listener whose chain of explosions comes back to this
  // brick stops at the first check.
  _canDestroy = false;
  // The body and collider are already off; the object stays only so that its particles can finish.
  // Without a particle view the delay is zero.
  float destroyTime = _baseParticleView ? _baseParticleView->DestroyTime() : 0.0f;
  engine::Ref<engine::GameObject> self(gameObject());
  After(destroyTime, [self] {
    if (self) self->scene().Destroy(self.Get());
  });
  OnBrickDestroyed.Invoke(this);
}

void Brick::PlayAnimationDestroy(float time) {
  if (!_canDestroy) return;
  EndWarningFrame();
  TryExplosion();
  engine().tweens.Scale(transform(), BLOWN_AWAY_SCALE, time);
  if (_boxCollider2D) _boxCollider2D->SetEnabled(false);
  // Shared with PlayDestroy: whichever break starts first wins, and OnBrickDestroyed fires once.
  _canDestroy = false;
  // The blown-away look stays: a flash still running must not put the resting look back.
  _flashing = false;
  if (_brickSprite) {
    if (_brickStyleView) _brickSprite->SetSprite(_brickStyleView->WhiteSprite().sprite);
    _brickSprite->SetColor(engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    _brickSprite->SetSortingOrder(1);
  }
  engine::Ref<Brick> self(this);
  // The particles start halfway through the shrink: with a time of 0.6 they play at 0.3 and the
  // object is removed at 0.6.
  After(time * 0.5f, [self] {
    if (self && self->_baseParticleView)
      self->_baseParticleView->PlayDestroyEffect(self->GetBrickStyle(self->Toughness).material,
                                                 true);
  });
  engine::Ref<engine::GameObject> object(gameObject());
  After(time, [object] {
    if (object) object->scene().Destroy(object.Get());
  });
  OnBrickDestroyed.Invoke(this);
}

void Brick::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& zone = other.gameObject();
  if (zone.CompareTag(kSceneEndTag) || zone.CompareTag(kSceneEndCommonTag))
    OnBrickHitBottom.Invoke(ELostVariant::BOTTOM_PANEL);
  if (zone.CompareTag(kWarningBlockTag)) StartWarningFrame();
  if (zone.CompareTag(kDistanceZoneTag)) OnChangeWarningDistanceState.Invoke(true);
}

void Brick::OnTriggerExit2D(engine::Collider2D& other) {
  engine::GameObject& zone = other.gameObject();
  if (zone.CompareTag(kWarningBlockTag)) EndWarningFrame();
  if (zone.CompareTag(kDistanceZoneTag)) OnChangeWarningDistanceState.Invoke(false);
}

void Brick::StartWarningFrame() {
  if (!_warningFrame) return;
  engine::SpriteRenderer& frame = *_warningFrame;
  frame.gameObject().SetActive(true);
  // Entering a warning zone again restarts the pulse instead of running two fades on one frame.
  _sequence.Kill();
  engine::Tweens& tweens = engine().tweens;
  engine::Ref<engine::SpriteRenderer> ref(frame);
  auto get = [ref] { return ref ? ref->Alpha() : 0.0f; };
  auto set = [ref](float a) {
    if (ref) ref->SetAlpha(a);
  };
  engine::TweenSequence sequence = tweens.Sequence();
  // One loop takes 2.4 seconds, down to alpha 0.1 and back to 1. Ending at full alpha lets the
  // restart follow without a jump.
  sequence
      .Append(tweens.Fade(frame, get, set, WARNING_FADE_ALPHA, WARNING_FADE_TIME)
                  .SetEase(engine::Ease::Linear))
      .Append(tweens.Fade(frame, get, set, 1.0f, WARNING_FADE_TIME).SetEase(engine::Ease::Linear));
  sequence.SetLoops(-1, engine::LoopType::Restart).SetUnscaled().SetLink(frame);
  _sequence = sequence;
}

void Brick::EndWarningFrame() {
  _sequence.Kill();
  _sequence = {};
  if (_warningFrame) _warningFrame->gameObject().SetActive(false);
}

// Unlike EndWarningFrame, this leaves the frame object's own active state as it was.
void Brick::OnDisable() {
  // A frame pulse on unscaled time would otherwise outlive a brick switched off with its level.
  _sequence.Kill();
  _sequence = {};
}

}  // namespace salvo
