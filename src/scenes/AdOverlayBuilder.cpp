#include "scenes/AdOverlayBuilder.h"

#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "scenes/UiKit.h"
#include "services/AdPicture.h"
#include "services/HouseAdOverlay.h"

namespace salvo {

namespace {

using engine::GameObject;
using engine::Vec2;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

constexpr float kBadgeWidth = 76.0f;
constexpr float kBadgeHeight = 44.0f;

// The small "Ad" mark every ad carries.
void Badge(UiKit& kit, GameObject& parent, Vec2 anchor, Vec2 pos, float scale = 1.0f) {
  const Vec2 size{kBadgeWidth * scale, kBadgeHeight * scale};
  GameObject& badge = kit.Pill(parent, "Ad Badge", anchor, pos, size, C::Gold);
  kit.Text(badge, "Caption", "Ad", F::Caption * scale, A::Center, {}, size, C::Ink);
}

AdPicture& Picture(GameObject& go, AdPicture::Fit fit) {
  AdPicture& picture = go.AddComponent<AdPicture>();
  picture.SetFit(fit);
  picture.SetRaycastTarget(false);
  return picture;
}

}  // namespace

HouseAdOverlay& AdOverlayBuilder::Build(UiKit& kit, GameObject& canvas) {
  GameObject& root = kit.Stretched(canvas, "Ads");
  HouseAdOverlay::Parts parts;

  // --- the banner: a strip in the safe area, placed by the overlay; under the full-screen ads
  GameObject& banner = kit.Stretched(root, "Banner");
  engine::Image& strip = banner.AddComponent<engine::Image>();
  strip.SetColor(C::BackgroundDeep);  // takes the presses on the banner
  parts.banner = &banner;
  GameObject& bannerPicture = kit.Stretched(banner, "Creative");
  parts.bannerPicture = &Picture(bannerPicture, AdPicture::Fit::CONTAIN);
  // The creatives keep their left end clear for it.
  Badge(kit, banner, A::Left, {kBadgeWidth * 0.3f + 8.0f, 0.0f}, 0.6f);

  // --- full-screen ads: the backdrop covers the whole screen and takes every press --------
  engine::Image& backdrop = kit.Backdrop(root, "Full Screen Ad", C::BackgroundDeep);
  backdrop.SetRaycastTarget(true);
  GameObject& full = backdrop.gameObject();
  parts.fullScreen = &full;
  GameObject& safe = kit.Stretched(full, "Safe Area");
  parts.safe = &engine::RectTransform::Of(safe);

  // The interstitial: the creative, whole and centred, under a header with the badge and the
  // close; on a screen of another shape the backdrop shows around it.
  GameObject& interstitial = kit.Stretched(safe, "Interstitial");
  parts.interstitial = &interstitial;
  GameObject& creative = kit.Stretched(interstitial, "Creative");
  engine::RectTransform::Of(creative).Stretch(MARGIN, MARGIN, MARGIN, HEADER_HEIGHT);
  parts.creative = &Picture(creative, AdPicture::Fit::CONTAIN);

  // The rewarded video: the clip fills the safe area; the reward line over it.
  GameObject& rewarded = kit.Stretched(safe, "Rewarded Video");
  parts.rewarded = &rewarded;
  parts.player = &rewarded.AddComponent<engine::VideoPlayer>();
  GameObject& clip = kit.Stretched(rewarded, "Clip");
  parts.clip = &Picture(clip, AdPicture::Fit::COVER);
  GameObject& line = kit.Pill(rewarded, "Reward Line", A::Top, {0.0f, -HEADER_HEIGHT * 0.5f},
                              {300.0f, 64.0f}, C::Dim);
  parts.rewardLine =
      &kit.Text(line, "Caption", "Reward in 5 s", F::Caption, A::Center, {}, {280.0f, 56.0f});

  // The header, shared: badge at the left, countdown ring or close button at the right.
  const float headerY = -HEADER_HEIGHT * 0.5f;
  Badge(kit, safe, A::TopLeft, {MARGIN + kBadgeWidth * 0.5f, headerY});
  const Vec2 closeAt{-MARGIN - CLOSE_DIAMETER * 0.5f, headerY};
  GameObject& ring =
      kit.Box(safe, "Countdown", A::TopRight, closeAt, {CLOSE_DIAMETER, CLOSE_DIAMETER});
  engine::Image& disc = ring.AddComponent<engine::Image>();
  disc.SetSprite(kit.graphics().GetSprite("circle"));
  disc.SetColor(C::Dim);
  disc.SetRaycastTarget(false);
  kit.Icon(ring, "Ring", "ring", A::Center, {}, CLOSE_DIAMETER, C::TextSoft)
      .SetRaycastTarget(false);
  parts.countdown = &ring;
  parts.countdownNumber =
      &kit.Text(ring, "Seconds", "5", F::Body, A::Center, {}, {CLOSE_DIAMETER, CLOSE_DIAMETER});
  parts.closeButton = &kit.IconButton(safe, "Close Button", "close", A::TopRight, closeAt,
                                      CLOSE_DIAMETER, C::SurfaceRaised, C::Text);

  HouseAdOverlay& overlay = root.AddComponent<HouseAdOverlay>();
  overlay.SetParts(parts);
  return overlay;
}

}  // namespace salvo
