/*
 * Builds a playable physics scene in code: a camera, a walled grid of numbered boxes, a launcher,
 * a bottom line and a panel of controls. The Director is the hub. Its timer and its Burst routine
 * both create balls through Fire, BottomLine hands arriving balls back to it, and the panel's
 * controls change its speed and trail settings. Each Ball reads the Director's speed through a
 * pointer, so the slider also steers balls in flight. Build creates the Director first, because
 * BuildField gives it to the bottom line and BuildPanel fills the references that Director::Start
 * needs.
 */
#include "dev/SandboxScene.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "content/Configs.h"
#include "content/PhysicsLayers.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/routine/Routines.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaContainer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "model/FieldGeometry.h"
#include "scenes/UiKit.h"

namespace salvo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The sandbox's layout and tuning, in world units unless said otherwise.
struct Layout {
  // The game field's camera and bottom line, so that the sandbox frames like the game. It
  // reads no settings: the field is the one of the settings' default block size.
  static inline const FieldGeometry kField{Configs().BlockSize()};
  static constexpr Color kBackground = Color::Hex(0x141a2e);

  static constexpr float kInnerHalfWidth = 2.5f;
  static constexpr float kInnerTop = 2.85f;
  static constexpr float kWallThickness = 0.25f;
  static constexpr float kWallBottom = -6.5f;  // past the bottom of the tallest screens
  static constexpr Color kWallColor = Color::Hex(0x2c3558);

  // Neighbouring boxes are 0.68 - 0.58 = 0.10 apart, less than a ball's 0.17 diameter, so balls
  // get through the grid by its holes or round its sides. The outer boxes end at 2.04 + 0.29 =
  // 2.33, which leaves about one ball's width to the wall at 2.5.
  static constexpr int kColumns = 7;
  static constexpr int kRows = 6;
  static constexpr float kCell = 0.68f;
  static constexpr float kBoxSize = 0.58f;
  static constexpr float kTopRowY = 2.3f;
  static constexpr float kBoxFontSize = 0.26f;
  static constexpr int kMinNumber = 3;
  static constexpr int kMaxNumber = 49;

  static constexpr Vec2 kLauncher{0.0f, -3.75f};
  static constexpr float kLineThickness = 0.06f;
  static constexpr Color kLineColor = Color::Hex(0xff5d73, 0.8f);

  static constexpr float kBallRadius = 0.085f;
  static constexpr float kTrailTime = 0.28f;
  // Below this share of the speed going up or down a ball is tipped, so it never slides along
  // a wall for ever.
  static constexpr float kMinVerticalShare = 0.2f;
  static constexpr float kFireInterval = 0.25f;  // seconds between two balls
  static constexpr int kBurstBalls = 12;
  static constexpr float kBurstInterval = 0.05f;
  // At this count Fire creates nothing, so a burst started at the cap still runs through its waits
  // but adds no balls until some are taken back.
  static constexpr int kMaxBalls = 160;
  static constexpr float kMinSpeed = 4.0f;
  static constexpr float kMaxSpeed = 14.0f;
  static constexpr float kStartSpeed = 8.0f;
  static constexpr float kFlashSeconds = 0.35f;
};

// The panel, in canvas units (720 x 1280 design). Positions are of the centres, as the UI kit
// places things: the controls from the panel's bottom-left corner, the status line from its
// top-left corner.
struct PanelLayout {
  static constexpr float kMargin = 12.0f;
  static constexpr float kHeight = 196.0f;
  static constexpr Color kColor = Color::Hex(0x232b4a, 0.94f);
  static constexpr Vec2 kStatusPos{360.0f, -44.0f};
  static constexpr Vec2 kStatusSize{664.0f, 56.0f};
  // Measured from the panel's bottom, the row spans 22 to 106 and the status line above it 124 to
  // 180. Across, the button covers 24 to 214, the toggle 232 to 422 and the slider 456 to 672, so
  // widening one control means moving its neighbours.
  static constexpr float kRowY = 64.0f;
  static constexpr float kRowHeight = 84.0f;
  static constexpr float kButtonX = 119.0f;
  static constexpr float kButtonWidth = 190.0f;
  static constexpr float kToggleX = 327.0f;
  static constexpr float kToggleWidth = 190.0f;
  // Inside the 190-wide toggle the check box spans 16 to 64 and its text 76 to 182.
  static constexpr float kCheckX = 40.0f;  // from the toggle's left edge
  static constexpr float kCheckBox = 48.0f;
  static constexpr float kCheckInset = 9.0f;
  static constexpr float kToggleTextX = 129.0f;  // from the toggle's left edge
  static constexpr float kToggleTextWidth = 106.0f;
  static constexpr float kSliderX = 564.0f;
  static constexpr float kSliderWidth = 216.0f;
  static constexpr Vec2 kTrackSize{192.0f, 14.0f};
  // 0.18 of 84 is about 15 units up, so the 20-high handle stays inside the row's lower half,
  // under the caption.
  static constexpr float kTrackAt = 0.18f;  // share of the row's height the track sits at
  static constexpr Vec2 kHandleSize{34.0f, 20.0f};
  static constexpr float kFontSize = 32.0f;
  static constexpr float kCaptionFontSize = 28.0f;
  static constexpr Color kTextColor = Color::Hex(0xe8ecff);
  static constexpr Color kBurstColor = Color::Hex(0xff8a3d);
  static constexpr Color kToggleColor = Color::Hex(0x3a4470);
  static constexpr Color kWellColor = Color::Hex(0x141a2e);  // behind the check and the fill
  static constexpr Color kCheckColor = Color::Hex(0x4cd4a0);
  static constexpr Color kFillColor = Color::Hex(0x4aa8ff);
};

// Ordered from low to high starting numbers. BuildField's index formula has the count of six
// written into it, so the two change together.
constexpr Color kPalette[] = {Color::Hex(0x4aa8ff), Color::Hex(0x4cd4a0), Color::Hex(0xffd23f),
                              Color::Hex(0xffb547), Color::Hex(0xff5d73), Color::Hex(0xb57bff)};

// Given to balls, walls and boxes alike, so both sides of a bounce carry the same values.
constexpr engine::PhysicsMaterial2D kBouncy{0.0f, 1.0f};

// Flies at the director's speed: Box2D loses a little on every bounce, so the velocity is set
// back to full length after each step.
class Ball : public engine::Component {
 public:
  // The pointer is borrowed and read again on each physics step: the float behind it has to
  // outlive the ball.
  explicit Ball(const float* speed) : speed_(speed) {}

  void FixedUpdate() override {
    auto* body = gameObject().GetComponent<engine::Rigidbody2D>();
    if (!body) return;
    Vec2 v = body->Velocity();
    // A ball that has all but stopped has no direction to normalise, so it is sent straight up.
    if (v.SqrLength() < 1e-8f) v = {0.0f, 1.0f};
    v = v.Normalized();
    // The sign of y is kept, and a level ball goes up. For example (0.995, 0.1) becomes (0.995,
    // 0.2), and the second Normalized turns that into about (0.98, 0.197). Without that second
    // call the tipped ball would fly up to 2% too fast.
    if (std::fabs(v.y) < Layout::kMinVerticalShare) {
      v.y = v.y < 0.0f ? -Layout::kMinVerticalShare : Layout::kMinVerticalShare;
      v = v.Normalized();
    }
    body->SetVelocity(v * *speed_);
  }

 private:
  const float* speed_;
};

// A numbered box: balls count it down, a click flashes it; at zero it starts over.
class NumberBox : public engine::Component, public engine::IPointerClickHandler {
 public:
  NumberBox(int number, Color color) : start_(number), number_(number), color_(color) {}

  // BuildField creates the child label without text, so the first number is written here.
  void Start() override { Show(); }

  void OnCollisionEnter2D(const engine::Collision2D& collision) override {
    if (collision.gameObject().Layer() != PhysicsLayers::BALL) return;
    // Zero is never displayed: a box that starts at 3 shows 2, then 1, then 3 again with a flash.
    if (--number_ <= 0) {
      number_ = start_;
      Flash(Color::White());
    }
    Show();
  }

  void OnPointerClick(engine::PointerEventData&) override { Flash(Color::White()); }

 private:
  void Show() {
    if (auto* text = gameObject().GetComponentInChildren<engine::TextRenderer>())
      text->SetText(std::to_string(number_));
  }

  void Flash(Color to) {
    auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    // The tween's callback outlives this call, so it holds a Ref and checks it on each tick
    // instead of keeping the raw pointer.
    engine::Ref<engine::SpriteRenderer> target = sprite;
    // Fades back to the box's own colour, not the sprite's present one. A flash that interrupts
    // another would otherwise settle on a half-white shade.
    Color base = color_;
    // Ends the flash still running, or two tweens would write the same colour in turn. The new one
    // runs from 1 to 0: full flash colour first, the box's colour last.
    flash_.Kill();
    flash_ = engine()
                 .tweens
                 .Value(1.0f, 0.0f, Layout::kFlashSeconds,
                        [target, base, to](float t) {
                          if (auto* s = target.Get()) s->SetColor(Color::Lerp(base, to, t));
                        })
                 .SetLink(*this);
  }

  int start_;
  int number_;
  Color color_;
  engine::TweenHandle flash_;
};

// Keeps the field's width on screen whatever the screen's shape.
class FitCamera : public engine::Component {
 public:
  void LateUpdate() override {
    auto* camera = gameObject().GetComponent<engine::Camera>();
    if (!camera) return;
    // Keeps the 9:16 width: narrower screens see more height instead.
    float aspect = camera->Aspect();
    // Half the height is half the width divided by the aspect, so an aspect of 0.5 needs a size of
    // twice the half-width. A zero aspect falls back to the field's own size. On wide screens the
    // max below keeps the field's height and the extra room shows at the sides.
    float size =
        aspect > 0.0f ? Layout::kField.ViewHalfWidth() / aspect : Layout::kField.CameraSize();
    camera->SetOrthographicSize(std::max(Layout::kField.CameraSize(), size));
  }
};

class Director;

// The line at the bottom: balls that reach it are taken back and counted.
class BottomLine : public engine::Component {
 public:
  explicit BottomLine(Director* director) : director_(director) {}
  // Defined after Director, since the body calls into it and needs the full type.
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  Director* director_;
};

// Fires the balls and keeps the panel in step with the field.
class Director : public engine::Component {
 public:
  explicit Director(double quitAfter) : quitAfter_(quitAfter) {}

  void Start() override {
    if (auto* slider = speedSlider.Get()) {
      slider->onValueChanged.AddListener(*this, [this](float v) { SetSpeed(v); });
      // The panel sets the slider's value without notifying, so the listener has not heard it;
      // this call brings the speed and its caption into line.
      SetSpeed(slider->Value());
    }
    // Every press starts a routine of its own, so quick presses give bursts that overlap.
    if (auto* button = burstButton.Get())
      button->onClick.AddListener(
          *this, [this] { engine::StartRoutine(*this, Burst(Layout::kBurstBalls)); });
    if (auto* toggle = trailsToggle.Get())
      toggle->onValueChanged.AddListener(*this, [this](bool on) { SetTrails(on); });
    ShowStatus();
    // An opening burst, so the field is busy from the start.
    engine::StartRoutine(*this, Burst(Layout::kBurstBalls));
  }

  void Update() override {
    next_ -= engine().time.DeltaTime();
    if (next_ <= 0.0f) {
      // Adding the interval instead of resetting to it keeps the average rate: a timer at -0.006
      // restarts at 0.244. At most one ball is fired per frame here, so after a long frame the
      // debt is worked off over the next ones. The timer starts at 0, which makes the first Update
      // fire.
      next_ += Layout::kFireInterval;
      Fire();
    }
    // Uses unscaled time, so the time scale does not shift the quit. Zero or a negative limit
    // turns it off.
    if (quitAfter_ > 0.0 && engine().time.UnscaledTime() >= quitAfter_) engine().Quit();
  }

  void BallReachedLine(GameObject& ball) {
    // A ball already taken back is inactive, so a repeated report leaves both counters alone.
    if (!ball.ActiveInHierarchy()) return;
    ball.SetActive(false);  // no second report before the destroy lands
    scene().Destroy(&ball);
    --inPlay_;
    ++reached_;
    ShowStatus();
  }

  // Filled in by BuildPanel. Each use checks Get() first, so a control that is absent is simply
  // skipped.
  engine::Ref<engine::Button> burstButton;
  engine::Ref<engine::Toggle> trailsToggle;
  engine::Ref<engine::Slider> speedSlider;
  engine::Ref<engine::Label> status;
  engine::Ref<engine::Label> speedLabel;

 private:
  // The first ball leaves at once and the rest follow one wait apart: 12 balls take about 11 x
  // 0.05 = 0.55 seconds. The regular timer in Update goes on firing meanwhile.
  engine::Routine Burst(int count) {
    for (int i = 0; i < count; ++i) {
      Fire();
      co_await engine::WaitForSeconds{Layout::kBurstInterval};
    }
  }

  void Fire() {
    if (inPlay_ >= Layout::kMaxBalls) return;
    // Degrees from the positive x axis, with 90 straight up, so every shot starts upwards. Even at
    // 25 degrees the vertical share is about 0.42, well above the limit at which Ball tips the
    // direction.
    std::uniform_real_distribution<float> angle(25.0f, 155.0f);
    Vec2 direction = Vec2{1.0f, 0.0f}.Rotated(angle(rng_));

    engine::Scene& s = scene();
    GameObject& ball = s.CreateObject("Ball");
    ball.SetLayer(PhysicsLayers::BALL);
    ball.transform().SetPosition(Layout::kLauncher);
    auto& trail = ball.AddComponent<engine::TrailRenderer>();
    trail.SetTime(Layout::kTrailTime);
    trail.SetStartWidth(Layout::kBallRadius * 1.6f);
    trail.SetStartColor(Color::Hex(0x9fd0ff, 0.55f));
    trail.SetEndColor(Color::Hex(0x4aa8ff, 0.0f));
    // New balls follow the toggle's present state; SetTrails handles those already flying.
    trail.SetEnabled(trails_);
    auto& sprite = ball.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(engine().graphics.GetSprite("circle"));
    // The size is a diameter, so the drawn circle matches the collider's radius set below.
    sprite.SetSize({Layout::kBallRadius * 2.0f, Layout::kBallRadius * 2.0f});
    sprite.SetSortingOrder(3);
    auto& body = ball.AddComponent<engine::Rigidbody2D>();
    // Without gravity a ball flies straight between bounces, and only Ball and the collisions
    // alter its velocity.
    body.SetGravityScale(0.0f);
    body.SetFreezeRotation(true);
    body.SetVelocity(direction * speed_);
    auto& collider = ball.AddComponent<engine::CircleCollider2D>();
    collider.SetRadius(Layout::kBallRadius);
    collider.SetMaterial(kBouncy);
    ball.AddComponent<Ball>(&speed_);
    ++inPlay_;
    ShowStatus();
  }

  void SetSpeed(float v) {
    // Later shots launch at this speed, and balls in flight pick it up on their next FixedUpdate.
    speed_ = v;
    if (auto* label = speedLabel.Get())
      label->SetText("Speed " + std::to_string(static_cast<int>(std::lround(v))));
  }

  void SetTrails(bool on) {
    trails_ = on;
    // The Director keeps no list of its balls, so trails are gathered from the whole scene. One
    // vector serves all the roots, which relies on each call adding to it.
    std::vector<engine::TrailRenderer*> trails;
    for (const auto& root : scene().Roots())
      root->GetComponentsInChildren(trails);
    for (engine::TrailRenderer* t : trails) {
      // Drops the old points, so that a trail switched on again does not start from where the ball
      // was earlier.
      t->Clear();
      t->SetEnabled(on);
    }
  }

  void ShowStatus() {
    if (auto* label = status.Get())
      label->SetText("In play " + std::to_string(inPlay_) + "    Reached the line " +
                     std::to_string(reached_));
  }

  double quitAfter_;
  // A fixed seed, drawn from only when a ball is really created: with the same standard library
  // the nth ball gets the same angle in every run.
  std::mt19937 rng_{2024};
  float speed_ = Layout::kStartSpeed;
  float next_ = 0.0f;
  bool trails_ = true;
  // Raised only in Fire and lowered only in BallReachedLine. A ball removed by another route would
  // go on counting towards the cap.
  int inPlay_ = 0;
  int reached_ = 0;
};

void BottomLine::OnTriggerEnter2D(engine::Collider2D& other) {
  GameObject& object = other.gameObject();
  if (object.Layer() == PhysicsLayers::BALL && director_) director_->BallReachedLine(object);
}

// Shared by walls and boxes: sprite and collider get the same size, so what is seen is what balls
// hit. Everything starts on the WALL layer, and BuildField moves the boxes to BRICK afterwards.
GameObject& SolidBox(engine::Scene& scene, const char* name, Vec2 centre, Vec2 size, Color color,
                     const engine::Sprite* sprite) {
  GameObject& go = scene.CreateObject(name);
  go.SetLayer(PhysicsLayers::WALL);
  go.transform().SetPosition(centre);
  auto& r = go.AddComponent<engine::SpriteRenderer>();
  r.SetSprite(sprite);
  r.SetSize(size);
  r.SetColor(color);
  auto& c = go.AddComponent<engine::BoxCollider2D>();
  c.SetSize(size);
  c.SetMaterial(kBouncy);
  return go;
}

void BuildField(engine::Scene& scene, Director& director) {
  engine::Engine& engine = scene.engine();
  const engine::Sprite* white = engine.graphics.GetSprite("white");
  const float w = Layout::kInnerHalfWidth, t = Layout::kWallThickness;
  // From the top wall's outer edge at 3.1 down to -6.5, that is 9.6 high with its middle at -1.7.
  // The side walls are centred at 2.5 + 0.125 = 2.625, which puts their inner faces at exactly
  // 2.5. The top wall is 5.5 wide and overlaps both, so the corners have no gap.
  const float height = Layout::kInnerTop + t - Layout::kWallBottom;
  const float midY = (Layout::kInnerTop + t + Layout::kWallBottom) * 0.5f;
  SolidBox(scene, "Wall Left", {-w - t * 0.5f, midY}, {t, height}, Layout::kWallColor, white);
  SolidBox(scene, "Wall Right", {w + t * 0.5f, midY}, {t, height}, Layout::kWallColor, white);
  SolidBox(scene, "Wall Top", {0.0f, Layout::kInnerTop + t * 0.5f}, {2.0f * (w + t), t},
           Layout::kWallColor, white);

  const engine::Sprite* brick = engine.graphics.GetSprite("brick");
  std::mt19937 rng(7);  // the same field every run
  std::uniform_int_distribution<int> numbers(Layout::kMinNumber, Layout::kMaxNumber);
  for (int row = 0; row < Layout::kRows; ++row) {
    for (int col = 0; col < Layout::kColumns; ++col) {
      // Of the 42 cells, 8 are skipped and 34 get a box. Five does not divide the seven columns,
      // so the holes shift from row to row: column 3 in the first, 1 and 6 in the second. The skip
      // comes before the random draw, so changing the pattern also changes the numbers of later
      // boxes.
      int index = row * Layout::kColumns + col;
      // A few holes make the paths through the grid less even.
      if (index % 5 == 3) continue;
      // Centres the grid on x = 0: column 0 lands at -3 x 0.68 = -2.04 and column 6 at 2.04. Rows
      // go down from 2.3 to -1.1.
      Vec2 centre{(static_cast<float>(col) - (Layout::kColumns - 1) * 0.5f) * Layout::kCell,
                  Layout::kTopRowY - static_cast<float>(row) * Layout::kCell};
      int number = numbers(rng);
      // Spreads the numbers over the six colours in integer arithmetic: 8 gives 48 / 50 = 0, 9
      // gives 54 / 50 = 1, and the highest, 49, gives 294 / 50 = 5, the last valid index.
      Color color = kPalette[static_cast<size_t>(number * 6 / (Layout::kMaxNumber + 1))];
      GameObject& box =
          SolidBox(scene, "Box", centre, {Layout::kBoxSize, Layout::kBoxSize}, color, brick);
      box.SetLayer(PhysicsLayers::BRICK);
      box.GetComponent<engine::SpriteRenderer>()->SetDrawMode(
          engine::SpriteRenderer::DrawMode::Sliced);
      GameObject& label = scene.CreateObject("Number", &box.transform());
      auto& text = label.AddComponent<engine::TextRenderer>();
      text.SetFontSize(Layout::kBoxFontSize);
      text.SetColor(Color::Hex(0x141a2e));
      text.SetSortingOrder(1);
      // Takes the same colour as the sprite, because a flash fades back to the one stored here.
      box.AddComponent<NumberBox>(number, color);
    }
  }

  GameObject& launcher = scene.CreateObject("Launcher");
  launcher.transform().SetPosition(Layout::kLauncher);
  auto& muzzle = launcher.AddComponent<engine::SpriteRenderer>();
  muzzle.SetSprite(engine.graphics.GetSprite("ring"));
  muzzle.SetSize({0.36f, 0.36f});
  muzzle.SetColor(Color::Hex(0x9fd0ff));
  // Numbers are drawn at 1, this ring at 2 and balls at 3, so a new ball appears on top of the
  // launcher.
  muzzle.SetSortingOrder(2);

  GameObject& line = scene.CreateObject("Bottom Line");
  line.SetLayer(PhysicsLayers::BOTTOM);
  line.transform().SetPosition({0.0f, Layout::kField.SceneEndY()});
  auto& lineSprite = line.AddComponent<engine::SpriteRenderer>();
  lineSprite.SetSprite(white);
  lineSprite.SetSize({2.0f * w, Layout::kLineThickness});
  lineSprite.SetColor(Layout::kLineColor);
  auto& trigger = line.AddComponent<engine::BoxCollider2D>();
  // Spans the full 5 units between the walls' inner faces, so no ball can drop past at the side.
  trigger.SetSize({2.0f * w, Layout::kLineThickness});
  // As a trigger it reports the ball without bouncing it back up.
  trigger.SetIsTrigger(true);
  line.AddComponent<BottomLine>(&director);
}

void BuildPanel(engine::Scene& scene, Director& director) {
  using A = UiKit::Anchor;
  using P = PanelLayout;
  engine::Engine& engine = scene.engine();
  UiKit kit(scene, engine.graphics);

  GameObject& canvasObject = scene.CreateObject("Canvas");
  engine::RectTransform::Of(canvasObject);
  canvasObject.AddComponent<engine::Canvas>();

  // The panel stays clear of notches: it lives in the screen's safe area.
  GameObject& safe = kit.Stretched(canvasObject, "Safe Area");
  const engine::Screen& screen = engine.screen;
  safe.AddComponent<engine::SafeAreaContainer>().SetSafeArea(
      screen.SafeArea(), {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});

  GameObject& panel = kit.Band(safe, "Panel", 1.0f, -P::kMargin, P::kHeight, P::kMargin);
  kit.RoundedFill(panel, P::kColor);

  director.status = &kit.Text(panel, "Status", "", P::kFontSize, A::TopLeft, P::kStatusPos,
                              P::kStatusSize, P::kTextColor, false, engine::TextAlign::Left);

  const Vec2 buttonSize{P::kButtonWidth, P::kRowHeight};
  engine::Image& burstImage = kit.Rounded(panel, "Burst", A::BottomLeft, {P::kButtonX, P::kRowY},
                                          buttonSize, P::kBurstColor);
  GameObject& burst = burstImage.gameObject();
  auto& button = burst.AddComponent<engine::Button>();
  button.SetTargetGraphic(&burstImage);
  button.SetPressedScale(UiKit::kPressedScale);
  kit.Text(burst, "Text", "BURST", P::kFontSize, A::Center, {}, buttonSize, Color::White());
  director.burstButton = &button;

  const Vec2 toggleSize{P::kToggleWidth, P::kRowHeight};
  engine::Image& trailsImage = kit.Rounded(panel, "Trails", A::BottomLeft, {P::kToggleX, P::kRowY},
                                           toggleSize, P::kToggleColor);
  GameObject& trails = trailsImage.gameObject();
  engine::Image& well = kit.Rounded(trails, "Box", A::Left, {P::kCheckX, 0.0f},
                                    {P::kCheckBox, P::kCheckBox}, P::kWellColor);
  // Left out of hit tests, so a press on the check box lands on the toggle's own image behind it.
  // The check inside is treated the same way.
  well.SetRaycastTarget(false);
  engine::Image& checkImage =
      kit.RoundedFill(kit.Stretched(well.gameObject(), "Check", P::kCheckInset), P::kCheckColor);
  checkImage.SetRaycastTarget(false);
  kit.Text(trails, "Label", "Trails", P::kFontSize, A::Left, {P::kToggleTextX, 0.0f},
           {P::kToggleTextWidth, P::kRowHeight}, Color::White(), true, engine::TextAlign::Left);
  auto& toggle = trails.AddComponent<engine::Toggle>();
  toggle.SetTargetGraphic(&trailsImage);
  toggle.SetGraphic(&checkImage);
  // Has to agree with the Director's trails_, which also starts as true: no event is raised here
  // to bring them together.
  toggle.SetIsOnWithoutNotify(true);
  director.trailsToggle = &toggle;

  const Vec2 sliderSize{P::kSliderWidth, P::kRowHeight};
  GameObject& speed = kit.Box(panel, "Speed", A::BottomLeft, {P::kSliderX, P::kRowY}, sliderSize);
  // The whole row takes presses; the caption fills its upper half, the track is drawn below.
  speed.AddComponent<engine::Image>().SetColor(Color::Clear());
  director.speedLabel = &kit.Text(speed, "Caption", "", P::kCaptionFontSize, {0.5f, 0.75f}, {},
                                  {P::kSliderWidth, P::kRowHeight * 0.5f}, P::kTextColor, false);

  engine::Image& track =
      kit.Rounded(speed, "Track", {0.5f, P::kTrackAt}, {}, P::kTrackSize, P::kWellColor);
  track.SetRaycastTarget(false);
  // Position and size stay empty because the slider is given this rectangle as its fill below.
  engine::Image& fill = kit.Rounded(track.gameObject(), "Fill", A::Center, {}, {}, P::kFillColor);
  fill.SetRaycastTarget(false);
  engine::Image& handle = kit.Circle(track.gameObject(), "Handle", A::Center, {}, P::kHandleSize);

  auto& slider = speed.AddComponent<engine::Slider>();
  slider.SetTargetGraphic(&handle);
  slider.SetFillRect(&engine::RectTransform::Of(fill.gameObject()));
  slider.SetHandleRect(&engine::RectTransform::Of(handle.gameObject()));
  slider.SetMinValue(Layout::kMinSpeed);
  slider.SetMaxValue(Layout::kMaxSpeed);
  // Gives eleven settings, 4 to 14, so the rounded number in the caption is the exact speed.
  slider.SetWholeNumbers(true);
  slider.SetValueWithoutNotify(Layout::kStartSpeed);
  director.speedSlider = &slider;
}

}  // namespace

void SandboxScene::Build(engine::Engine& engine, double quitAfterSeconds) {
  // Balls pass through one another, so a crowded field does not knock them off course. The rule is
  // set on the engine's physics, not on this scene.
  engine.physics.IgnoreLayerCollision(PhysicsLayers::BALL, PhysicsLayers::BALL);

  engine::Scene& scene = engine.CreateScene(kSceneName);
  // Held until Build returns, so the camera, the Director, the field and the panel are all created
  // within it.
  engine::Scene::ConstructionScope scope(scene);

  GameObject& cameraObject = scene.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetOrthographicSize(Layout::kField.CameraSize());
  camera.SetBackgroundColor(Layout::kBackground);
  // Called once by hand so that the camera is fitted before the first frame's own LateUpdate. It
  // looks up the Camera on the same object, which therefore has to be added first.
  cameraObject.AddComponent<FitCamera>().LateUpdate();

  auto& director = scene.CreateObject("Director").AddComponent<Director>(quitAfterSeconds);
  BuildField(scene, director);
  BuildPanel(scene, director);
}

}  // namespace salvo
