/*
 * Draws a frame: fits the game's screen into the backend's target, finds the main camera, draws
 * the enabled drawables in sorting order and then the overlays on top. Render runs DrawFrame on
 * the current backend, and again on an offscreen one if a screenshot is still waiting afterwards.
 * The sprite atlas is created on first use from spriteDir_, so the folder has to be chosen before
 * the atlas is built.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/core/Diagnostics.h"
#include "engine/platform/AssetFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/CaptureBackend.h"
#include "engine/render/Drawable.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Painter.h"
#include "engine/render/ProceduralSprite.h"

namespace engine {

namespace {

// Depth first over the active objects of every scene, in hierarchy order.
template <class F>
void ForActiveObjects(const GameObject& object, F& f) {
  // An inactive object hides its whole subtree, so its children are not visited.
  if (!object.ActiveInHierarchy()) return;
  f(object);
  for (const auto& child : object.Children())
    ForActiveObjects(*child, f);
}

template <class F>
void ForActiveObjects(const Engine& engine, F&& f) {
  for (const auto& scene : engine.Scenes())
    for (const auto& root : scene->Roots())
      ForActiveObjects(*root, f);
}

}  // namespace

Graphics::Graphics(Engine& engine)
    : engine_(engine),
      backend_(std::make_unique<NullBackend>()),
      spriteDir_((AssetFolder::Path() / "sprites").string()) {}

Graphics::~Graphics() = default;

void Graphics::SetBackend(std::unique_ptr<RenderBackend> backend) {
  // Null falls back to a NullBackend, so backend_ can be used everywhere without a check.
  backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

SpriteAtlas& Graphics::AtlasUnbuilt() {
  // Creating the atlas does not build it, so sprites can still be added and the folder can still
  // change.
  if (!atlas_) atlas_ = std::make_unique<SpriteAtlas>(spriteDir_);
  return *atlas_;
}

void Graphics::AddSprites(std::vector<ProceduralSprite> sprites) {
  AtlasUnbuilt().AddSprites(std::move(sprites));
}

SpriteAtlas& Graphics::Atlas() {
  SpriteAtlas& atlas = AtlasUnbuilt();
  atlas.Build();
  return atlas;
}

void Graphics::SetSpriteOverrideDir(std::string dir) {
  // Renderers hold pointers into the atlas, so a built one is never replaced.
  if (atlas_ && atlas_->Built()) {
    Diagnostics::Warn("render: sprite folder " + dir + " set after the sprites were made; ignored");
    return;
  }
  spriteDir_ = std::move(dir);
  // The next use creates an atlas from the new folder. Sprites added earlier go with the old one,
  // so set the folder before calling AddSprites.
  atlas_.reset();
}

Graphics::OverlayId Graphics::AddOverlay(Overlay overlay, int order) {
  OverlayId id = nextOverlayId_++;
  overlays_.push_back({id, order, std::make_shared<Overlay>(std::move(overlay))});
  overlaysDirty_ = true;
  return id;
}

void Graphics::RemoveOverlay(OverlayId id) {
  // Only emptied, not erased: an overlay may remove itself or another while DrawFrame loops by
  // index, and erasing would shift the entries. The next frame drops it.
  for (auto& o : overlays_)
    if (o.id == id) o.draw = nullptr;
  overlaysDirty_ = true;
}

Viewport Graphics::CurrentViewport() const {
  const Screen& s = engine_.screen;
  return Viewport::Fit(backend_->TargetSize(),
                       {static_cast<float>(s.Width()), static_cast<float>(s.Height())});
}

// Returns the first enabled camera in hierarchy order, or null if there is none. The walk cannot
// be stopped early, so once one is found the remaining objects return at once.
Camera* Graphics::MainCamera() const {
  Camera* found = nullptr;
  ForActiveObjects(engine_, [&found](const GameObject& o) {
    if (found) return;
    for (const auto& c : o.Components()) {
      auto* cam = dynamic_cast<Camera*>(c.get());
      if (cam && cam->Enabled()) {
        found = cam;
        return;
      }
    }
  });
  return found;
}

void Graphics::RequestScreenshot(std::string path, ScreenshotDone done) {
  // Holds one request at a time; a later one replaces both path and callback.
  screenshotPath_ = std::move(path);
  screenshotDone_ = std::move(done);
}

void Graphics::Collect() {
  entries_.clear();
  int sequence = 0;
  ForActiveObjects(engine_, [this, &sequence](const GameObject& o) {
    for (const auto& c : o.Components()) {
      auto* d = dynamic_cast<Drawable*>(c.get());
      if (d && d->Enabled()) entries_.push_back({d, d->SortingOrder(), sequence++});
    }
  });
  // Sequence breaks ties, so this is a stable order without stable_sort's buffer.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    // Orders 1, 0, 1 with sequences 0, 1, 2 are drawn as sequence 1, 0, 2.
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
}

void Graphics::DrawFrame(RenderBackend& backend) {
  const Screen& s = engine_.screen;
  viewport_ = Viewport::Fit(backend.TargetSize(),
                            {static_cast<float>(s.Width()), static_cast<float>(s.Height())});
  Camera* camera = MainCamera();
  const Rect& r = viewport_.rect;
  const Color background = camera ? camera->BackgroundColor() : Color::Black();
  // When the screen covers the whole target, the clear is the camera's background: one pass
  // over the pixels instead of two.
  const Vec2 target = backend.TargetSize();
  // A background that is not opaque has to blend over black, so it cannot serve as the clear.
  const bool covers = background.a >= 1.0f && r.x <= 0.0f && r.y <= 0.0f && r.XMax() >= target.x &&
                      r.YMax() >= target.y;
  Painter* painter = backend.BeginFrame(covers ? background : Color::Black(), AtlasUnbuilt());
  // Without a painter the frame ends here, without EndFrame; overlay changes and a waiting
  // screenshot stay pending.
  if (!painter) {
    drawnLastFrame_ = 0;
    return;
  }
  if (!covers) {
    const Vec2 screenCorners[4] = {
        {r.x, r.y}, {r.XMax(), r.y}, {r.XMax(), r.YMax()}, {r.x, r.YMax()}};
    painter->DrawQuad(nullptr, screenCorners, background);
  }

  drawnLastFrame_ = 0;
  if (camera) {
    // Set before any drawable runs, because the camera's target conversions read this viewport.
    camera->SetViewport(viewport_);
    Collect();
    // Keeps drawables out of the bars around the fitted screen; overlays are drawn after the clip
    // is removed and may use them.
    painter->PushClip(r);
    for (const Entry& e : entries_)
      e.drawable->Draw(*painter, *camera);
    painter->PopClip();
    drawnLastFrame_ = static_cast<int>(entries_.size());
  }

  // Entries are erased only here, before the loop. The stable sort keeps overlays of equal order
  // in the sequence they were added.
  if (overlaysDirty_) {
    std::erase_if(overlays_, [](const OverlayEntry& o) { return !o.draw; });
    std::stable_sort(
        overlays_.begin(), overlays_.end(),
        [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
    overlaysDirty_ = false;
  }
  // Overlays added while drawing wait for the next frame; removed ones are skipped.
  size_t count = overlays_.size();
  for (size_t i = 0; i < count; ++i)
    if (overlays_[i].draw) {
      std::shared_ptr<Overlay> draw = overlays_[i].draw;  // survives a reallocation from AddOverlay
      (*draw)(*painter, viewport_);
    }

  // Comes after the overlays, so they are in the picture.
  if (!screenshotPath_.empty() && backend.CanSaveFrames()) {
    Result<void> saved = backend.SaveFrame(screenshotPath_);
    // Path and callback are cleared before the call, so a callback that requests another
    // screenshot does not have its request wiped.
    screenshotPath_.clear();
    ScreenshotDone done = std::move(screenshotDone_);
    screenshotDone_ = nullptr;
    if (done) done(saved.Ok(), saved.Ok() ? std::string() : saved.Error().message);
  }
  backend.EndFrame();
}

void Graphics::Render() {
  DrawFrame(*backend_);
  // The path is still set if the backend cannot save frames or gave no painter.
  if (!screenshotPath_.empty()) TakeScreenshot();
}

void Graphics::TakeScreenshot() {
  Vec2 size = backend_->TargetSize();
  // Rounded to the nearest pixel and at least 1: 1079.6 gives 1080, and 0 gives 1.
  int w = std::max(1, static_cast<int>(size.x + 0.5f));
  int h = std::max(1, static_cast<int>(size.y + 0.5f));
  CaptureBackend capture(w, h, fonts_);
  if (!capture.Ok()) {
    // Without this, each later Render would find the path and try again.
    screenshotPath_.clear();
    ScreenshotDone done = std::move(screenshotDone_);
    screenshotDone_ = nullptr;
    if (done) done(false, "cannot make an offscreen surface");
    return;
  }
  // The capture draws the scene and overlays a second time; the count from the real frame is put
  // back afterwards.
  int drawn = drawnLastFrame_;
  DrawFrame(capture);
  drawnLastFrame_ = drawn;
}

}  // namespace engine
