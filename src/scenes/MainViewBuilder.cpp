/*
 * Builds the main screen under the safe area and hands its working pieces to a MainView. Each
 * button, label and image the view has to reach is noted in `parts` as it is made, while pure
 * decoration such as the title, the accents and the placeholder field is left out of it. The view
 * is added to the root last, when `parts` is complete.
 */
#include "scenes/MainViewBuilder.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "screens/AnimationClips.h"
#include "screens/MainView.h"

namespace salvo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

constexpr Vec2 kLevelCard{480.0f, 480.0f};

}  // namespace

MainView& MainViewBuilder::Build(UiKit& kit, GameObject& safeArea, GameObject* defaultBackground) {
  GameObject& root = ScreenParts::Root(kit, safeArea, "Main View");
  MainView::Parts parts;
  // Made by the caller and only passed through: this backdrop is not a child of the root built
  // here.
  parts.defaultBackground = defaultBackground;
  parts.settingsButton = &kit.IconButton(root, "Settings Button", "settings", A::TopRight,
                                         {-78.0f, -78.0f}, 100.0f, C::SurfaceRaised);
  // Across from settings, as quiet as the levels button: there when looked for, not in the way.
  parts.quitButton = &kit.TextButton(root, "Quit Button", "QUIT", "close", A::TopLeft,
                                     {110.0f, -78.0f}, {172.0f, 84.0f}, C::SurfaceRaised);

  kit.Text(root, "Title", "SALVO", F::Hero, A::Top, {0.0f, -230.0f}, {640.0f, 150.0f});
  const Color palette[] = {C::Coral, C::Amber, C::Green, C::Blue, C::Violet};
  // Five squares centred under the title: x runs -80, -40, 0, 40, 80, and 26-unit squares at a
  // 40-unit step leave gaps of 14.
  for (int i = 0; i < 5; ++i)
    kit.Rounded(root, "Accent", A::Top, {-80.0f + 40.0f * static_cast<float>(i), -320.0f},
                {26.0f, 26.0f}, palette[i]);

  // The level card: placeholder art of a small field, covered by the level's picture.
  engine::Image& card = kit.Card(root, "Level Card", A::Center, {0.0f, 50.0f}, kLevelCard);
  GameObject& art = kit.Stretched(card.gameObject(), "Placeholder", 40.0f);
  const char* rows[] = {"01110", "11011", "10101", "01010"};
  // Each '1' in `rows` becomes a tile, 12 in all. Columns are centred on x = 0, from -168 to 168;
  // rows go down from y = -45 to -297. Tiles of 72 at a step of 84 leave gaps of 12.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) {
      if (rows[r][c] != '1') continue;
      engine::Image& tile = kit.Rounded(
          art, "Tile", A::Top,
          {-168.0f + 84.0f * static_cast<float>(c), -45.0f - 84.0f * static_cast<float>(r)},
          {72.0f, 72.0f}, palette[(r * 5 + c) % 5]);
      tile.SetSprite(kit.graphics().GetSprite("brick"));
      tile.SetType(engine::Image::Type::Simple);  // square tiles need no slicing, and show no seam
      tile.SetRaycastTarget(false);
    }
  kit.Icon(art, "Ball", "circle", A::Bottom, {0.0f, 40.0f}, 30.0f, C::Text);
  // Four dots climb to the right from the ball at (0, 40), fading as they go: the first is at (18,
  // 66) with alpha 0.65, the last at (72, 144) with alpha 0.20.
  for (int i = 1; i <= 4; ++i)
    kit.Icon(art, "Aim", "circle", A::Bottom,
             {18.0f * static_cast<float>(i), 40.0f + 26.0f * static_cast<float>(i)}, 10.0f,
             C::Text.WithAlpha(0.8f - 0.15f * static_cast<float>(i)));
  GameObject& picture = kit.Stretched(card.gameObject(), "Level Image", 16.0f);
  engine::Image& image = picture.AddComponent<engine::Image>();
  image.SetPreserveAspect(true);
  // Neither the picture nor the tiles take raycasts, so a press over them is left to the card,
  // which carries the button.
  image.SetRaycastTarget(false);
  // Starts off, with no sprite set, so the placeholder shows at first.
  image.SetEnabled(false);
  parts.levelImage = &image;
  engine::Button& cardButton = card.gameObject().AddComponent<engine::Button>();
  cardButton.SetTargetGraphic(&card);
  // A slight shrink is enough on so large a button: 480 units become about 470.
  cardButton.SetPressedScale(0.98f);
  parts.levelImageButton = &cardButton;

  // The level's name sits in the middle of the gap between the card and the play button.
  parts.levelNumber = &kit.Text(root, "Level Number", "Level 1", F::Title, A::Center,
                                {0.0f, -235.0f}, {500.0f, 70.0f});
  parts.playButton = &kit.TextButton(root, "Play Button", "PLAY", "play", A::Bottom, {0.0f, 265.0f},
                                     {440.0f, 130.0f}, C::Green);
  parts.levelsButton = &kit.TextButton(root, "Levels Button", "LEVELS", "star", A::Bottom,
                                       {0.0f, 120.0f}, {440.0f, 100.0f}, C::SurfaceRaised);

  // The play button breathes while the screen is shown.
  AnimationClips& clips = root.AddComponent<AnimationClips>();
  // The clip's callbacks outlive this function, so they capture a Ref to the button's object, not
  // the local `parts`, and test it before each use.
  engine::Ref<engine::GameObject> play = &parts.playButton->gameObject();
  clips.Add(
      "PlayPulse",
      [play](engine::Tweens& tweens) {
        // With the button gone there is nothing to animate, and an empty handle is returned.
        return play ? UiKit::Pulse(tweens, play->transform()) : engine::TweenHandle{};
      },
      [play] {
        // Puts the scale the pulse works on back to its resting value of 1.
        if (play) play->transform().SetLocalScale({1.0f, 1.0f});
      });
  clips.SetPlayAutomatically(true);

  MainView& view = root.AddComponent<MainView>();
  view.SetView(EView::MAIN);
  view.Setup(parts);
  return view;
}

}  // namespace salvo
