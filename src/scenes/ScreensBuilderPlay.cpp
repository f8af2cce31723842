// The main screen and the display over the play field.
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "scenes/AimHintBuilder.h"
#include "scenes/ScreensBuilder.h"
#include "screens/AimHintView.h"
#include "screens/AnimationClips.h"
#include "screens/GameProgressBar.h"
#include "screens/GameView.h"
#include "screens/MainView.h"
#include "screens/ViewManager.h"

namespace salvo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

// The bar's size is shared by the track, the trail's capsule and the star marks, so that all three
// stay aligned when it changes.
constexpr Vec2 kLevelCard{500.0f, 500.0f};
constexpr Vec2 kProgressBar{330.0f, 24.0f};
// Where the bar shows each star as lost: its mark sits at that share of the bar.
constexpr float kStarMarks[3] = {0.01f, 0.3f, 0.6f};
// The aiming hints start where the cannon rests; the small one is this much of the large.
constexpr Vec2 kAimHintAt{0.0f, 300.0f};
// Applied to the hint's root, so the whole hint shrinks together: 100 units become 60.
constexpr float kSmallAimHint = 0.6f;

}  // namespace

// Needs BuildCanvas to have run, because the backdrop made there is handed to the view. The root
// gets no backdrop of its own, unlike the start and loading screens.
MainView& ScreensBuilder::BuildMain() {
  GameObject& root = ScreenRoot("Main View");
  MainView::Parts parts;
  parts.defaultBackground = mainBackdrop_;
  parts.settingsButton = &kit_.IconButton(root, "Settings Button", "settings", A::TopRight,
                                          {-78.0f, -78.0f}, 100.0f, C::SurfaceRaised);

  kit_.Text(root, "Title", "SALVO", F::Hero, A::Top, {0.0f, -230.0f}, {640.0f, 150.0f});
  const Color palette[] = {C::Coral, C::Amber, C::Green, C::Blue, C::Violet};
  for (int i = 0; i < 5; ++i)
    kit_.Rounded(root, "Accent", A::Top, {-80.0f + 40.0f * static_cast<float>(i), -320.0f},
                 {26.0f, 26.0f}, palette[i]);

  // The level card: placeholder art of a small field, covered by the level's picture.
  engine::Image& card = kit_.Card(root, "Level Card", A::Center, {0.0f, 50.0f}, kLevelCard);
  GameObject& art = kit_.Stretched(card.gameObject(), "Placeholder", 40.0f);
  // Each string is a row from the top and each character a column; a '1' places a tile and
  // anything else leaves a hole. The loops below rely on four rows of five characters.
  const char* rows[] = {"01110", "11011", "10101", "01010"};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) {
      if (rows[r][c] != '1') continue;
      // Columns start at -168 and step by 84, so the five are centred on the card, with gaps of 12
      // between tiles of 72. The colour index comes out as the column number, since `r * 5` drops
      // out of the modulo, and so each column has a single colour.
      engine::Image& tile = kit_.Rounded(
          art, "Tile", A::Top,
          {-168.0f + 84.0f * static_cast<float>(c), -45.0f - 84.0f * static_cast<float>(r)},
          {72.0f, 72.0f}, palette[(r * 5 + c) % 5]);
      tile.SetSprite(kit_.graphics().GetSprite("brick"));
      tile.SetType(engine::Image::Type::Simple);  // square: no slicing, no seam
      tile.SetType(engine::Image::Type::Simple);  // square tiles need no slicing, and show no seam
      tile.SetRaycastTarget(false);
    }
  kit_.Icon(art, "Ball", "circle", A::Bottom, {0.0f, 40.0f}, 30.0f, C::Text);
  // Aiming dots lead up and to the right from the ball at (0, 40) and fade with distance: the
  // first is at (18, 66) with an alpha of 0.65, the fourth at (72, 144) with 0.2. More than five
  // dots would take the alpha below zero.
  for (int i = 1; i <= 4; ++i)
    kit_.Icon(art, "Aim", "circle", A::Bottom,
              {18.0f * static_cast<float>(i), 40.0f + 26.0f * static_cast<float>(i)}, 10.0f,
              C::Text.WithAlpha(0.8f - 0.15f * static_cast<float>(i)));
  // Added after the placeholder, so it is drawn over it. The image starts disabled, which leaves
  // the placeholder visible until the picture is enabled.
  GameObject& picture = kit_.Stretched(card.gameObject(), "Level Image", 16.0f);
  engine::Image& image = picture.AddComponent<engine::Image>();
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  image.SetEnabled(false);
  parts.levelImage = &image;
  // The button sits on the card itself. The tiles and the picture are not raycast targets, so a
  // press on them goes through to the card.
  engine::Button& cardButton = card.gameObject().AddComponent<engine::Button>();
  cardButton.SetTargetGraphic(&card);
  // A mild shrink is enough here: at 0.98 the card, 500 units wide, already loses 10.
  cardButton.SetPressedScale(0.98f);
  parts.levelImageButton = &cardButton;

  parts.levelNumber = &kit_.Text(root, "Level Number", "Level 1", F::Title, A::Center,
                                 {0.0f, -260.0f}, {500.0f, 80.0f});
  parts.playButton = &kit_.TextButton(root, "Play Button", "PLAY", "play", A::Bottom,
                                      {0.0f, 290.0f}, {440.0f, 130.0f}, C::Green);
  parts.levelsButton = &kit_.TextButton(root, "Levels Button", "LEVELS", "star", A::Bottom,
                                        {0.0f, 140.0f}, {440.0f, 100.0f}, C::SurfaceRaised);

  // The play button breathes while the screen is shown.
  AnimationClips& clips = root.AddComponent<AnimationClips>();
  // Held as a Ref because the clip outlives this function; both callbacks check it before they
  // touch the button.
  engine::Ref<engine::GameObject> play = &parts.playButton->gameObject();
  clips.Add(
      "PlayPulse",
      [play](engine::Tweens& tweens) {
        return play ? UiKit::Pulse(tweens, play->transform()) : engine::TweenHandle{};
      },
      [play] {
        if (play) play->transform().SetLocalScale({1.0f, 1.0f});
      });
  // No view has to start this clip by name, in contrast to the video screen's pulse, which is
  // registered under a name the view defines.
  clips.SetPlayAutomatically(true);

  MainView& view = root.AddComponent<MainView>();
  view.SetView(EView::MAIN);
  view.Setup(parts);
  viewManager_->AddView(view);
  return view;
}

// Builds the top panel first, then the popup and the aiming hints, which are therefore drawn over
// it. Whatever the view must update is collected in `parts` and handed over at the end.
GameView& ScreensBuilder::BuildGame() {
  GameObject& root = ScreenRoot("Game View");
  GameView::Parts parts;

  engine::Image& top = kit_.Rounded(root, "Top Panel", A::Top, {0.0f, -92.0f}, {688.0f, 152.0f},
                                    C::Surface.WithAlpha(0.94f));
  GameObject& panel = top.gameObject();
  parts.topPanel = &panel;
  parts.pauseButton = &kit_.IconButton(panel, "Pause Button", "pause", A::Left, {72.0f, 0.0f},
                                       96.0f, C::SurfaceRaised);
  parts.levelNumber = &kit_.Text(panel, "Level Number", "Level 1", 38.0f, A::Center,
                                 {-20.0f, 30.0f}, {340.0f, 50.0f});

  engine::Slider& slider =
      kit_.Bar(panel, "Progress Bar", A::Center, {-20.0f, -26.0f}, kProgressBar, C::Green);
  GameObject& bar = slider.gameObject();
  // A lighter trail behind the fill shows the step just spent draining away.
  GameObject& trailObject = kit_.Stretched(bar, "Trail");
  // The capsule is made at the bar's full size and then stretched to its parent, so it follows the
  // Trail object when that is resized. The progress bar below is given the Trail's rect and not
  // the capsule's.
  GameObject& trailCapsule =
      kit_.Pill(trailObject, "Capsule", A::Center, {}, kProgressBar, C::Green.WithAlpha(0.35f));
  trailCapsule.GetComponent<engine::RectTransform>()->Stretch();
  // Under the fill: just after the track's three parts.
  trailObject.transform().SetSiblingIndex(3);
  GameObject* passive[3] = {};
  for (int i = 0; i < 3; ++i) {
    // Turns a share of the bar into an offset from its centre: 0.01 gives -161.7, 0.3 gives -66
    // and 0.6 gives 33. The marks are added after the track and the trail, so they lie on top of
    // both.
    float x = -kProgressBar.x * 0.5f + kProgressBar.x * kStarMarks[i];
    GameObject& mark = kit_.Box(bar, "Star Mark", A::Center, {x, 4.0f}, {46.0f, 46.0f});
    kit_.Icon(mark, "Star", "star", A::Center, {}, 46.0f, C::Gold);
    // The lost star has the same place and size as the gold one and is drawn after it, so
    // activating it covers the gold and hiding it brings the gold back.
    engine::Image& lost = kit_.Icon(mark, "Star Passive", "star", A::Center, {}, 46.0f, C::Track);
    passive[i] = &lost.gameObject();
    passive[i]->SetActive(false);
  }
  GameProgressBar& progress = bar.AddComponent<GameProgressBar>();
  // The passive stars go in by rising share of the bar, so a bar running down from full reaches
  // the last one first.
  progress.Setup(&slider, passive[0], passive[1], passive[2]);
  progress.SetTrail(trailObject.GetComponent<engine::RectTransform>());
  parts.progressBar = &progress;

  engine::Image& chip =
      kit_.Rounded(panel, "Steps", A::Right, {-84.0f, 0.0f}, {140.0f, 120.0f}, C::SurfaceRaised);
  parts.stepsNumber = &kit_.Text(chip.gameObject(), "Steps Number", "0", F::Number, A::Center,
                                 {0.0f, 12.0f}, {140.0f, 76.0f});
  kit_.Text(chip.gameObject(), "Steps Caption", "STEPS", 20.0f, A::Center, {0.0f, -38.0f},
            {140.0f, 30.0f}, C::TextSoft);

  // The speed-boost hint, blinking under the top panel while the balls fly faster.
  engine::Image& popup =
      kit_.Rounded(root, "Speed Boost Popup", A::Top, {0.0f, -236.0f}, {300.0f, 80.0f}, C::Amber);
  popup.SetRaycastTarget(false);
  // Two arrows of 36 units only 24 apart overlap and read as a single fast-forward sign.
  kit_.Icon(popup.gameObject(), "Arrow", "play", A::Left, {44.0f, 0.0f}, 36.0f, C::BackgroundDeep);
  kit_.Icon(popup.gameObject(), "Arrow", "play", A::Left, {68.0f, 0.0f}, 36.0f, C::BackgroundDeep);
  kit_.Text(popup.gameObject(), "Caption", "SPEED x2", 34.0f, A::Center, {28.0f, 0.0f},
            {200.0f, 60.0f}, C::BackgroundDeep);
  // Hidden until the boost begins; the view gets the image and can reach its object through that.
  popup.gameObject().SetActive(false);
  parts.speedBoostPopupImage = &popup;

  // Both hints start from the same point and differ in name and scale alone, so the view can show
  // them independently.
  parts.aimHintView = &BuildAimHint(root, "Aim Hint", 1.0f);
  parts.aimHintView2 = &BuildAimHint(root, "Aim Hint Small", kSmallAimHint);

  GameView& view = root.AddComponent<GameView>();
  view.SetView(EView::GAME);
  view.Setup(parts);
  viewManager_->AddView(view);
  return view;
}

AimHintView& ScreensBuilder::BuildAimHint(GameObject& parent, const char* name, float scale) {
  AimHintView& hint = AimHintBuilder::Build(kit_, parent, A::Bottom, kAimHintAt);
  // The shared builder takes no name, so the object is renamed afterwards to tell the two hints
  // apart in the scene.
  hint.gameObject().SetName(name);
  hint.transform().SetLocalScale({scale, scale});
  return hint;
}

}  // namespace salvo
