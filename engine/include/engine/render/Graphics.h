#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontSettings.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Viewport.h"

namespace engine {

class Camera;
class Drawable;
class Engine;
class Painter;
struct ProceduralSprite;

// Draws every frame: the main camera's view of all scenes' active and enabled drawables,
// ordered by sorting order and then hierarchy order (scene, then depth first), then the
// overlays (the UI canvases) in their order. Headless by default (a backend that draws
// nothing); the app runner installs a window or capture backend.
class Graphics {
 public:
  // Draws on top of the world in target pixels. The viewport tells where the screen lies in
  // the target (letterbox) and how Screen pixels map to target pixels.
  using Overlay = std::function<void(Painter& painter, const Viewport& viewport)>;
  using OverlayId = int;
  using ScreenshotDone = std::function<void(bool ok, const std::string& error)>;

  explicit Graphics(Engine& engine);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  void Render();

  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& Backend() const { return *backend_; }

  // The sprite atlas (built on first use). Sprite PNG overrides are read from `dir`, which
  // must be set before the first sprite is taken (later calls are reported and ignored).
  SpriteAtlas& Atlas();
  const Sprite* GetSprite(std::string_view name) { return Atlas().GetSprite(name); }
  void SetSpriteOverrideDir(std::string dir);
  // Sprites a game draws for itself (see SpriteAtlas::AddSprites); neither builds the atlas.
  void AddSprites(std::vector<ProceduralSprite> sprites);
  bool HasSprite(std::string_view name) { return AtlasUnbuilt().Has(name); }
  // Fonts of the offscreen capture used for screenshots of headless runs.
  const FontSettings& Fonts() const { return fonts_; }
  void SetFonts(FontSettings fonts) { fonts_ = std::move(fonts); }

  // Lower orders draw first. Removing during a draw takes effect after it.
  OverlayId AddOverlay(Overlay overlay, int order = 0);
  void RemoveOverlay(OverlayId id);

  // The mapping of the last frame (or of the current backend and screen before any frame).
  Viewport CurrentViewport() const;
  // The first active and enabled camera (scene order, then hierarchy order), or null.
  Camera* MainCamera() const;

  // Saves the next rendered frame as a PNG. A backend that keeps no pixels (headless) has the
  // frame drawn again through an offscreen capture of the same size.
  void RequestScreenshot(std::string path, ScreenshotDone done = {});
  bool ScreenshotPending() const { return !screenshotPath_.empty(); }

  // Drawables drawn in the last frame.
  int DrawnLastFrame() const { return drawnLastFrame_; }

 private:
  struct OverlayEntry {
    OverlayId id;
    int order;
    // Shared, so a draw can hold it through an AddOverlay without copying the function.
    std::shared_ptr<Overlay> draw;
  };
  struct Entry {
    Drawable* drawable;
    int order;
    int sequence;
  };
  SpriteAtlas& AtlasUnbuilt();
  void Collect();
  void DrawFrame(RenderBackend& backend);
  void TakeScreenshot();

  Engine& engine_;
  std::unique_ptr<RenderBackend> backend_;
  std::unique_ptr<SpriteAtlas> atlas_;
  std::string spriteDir_;
  FontSettings fonts_;
  std::vector<OverlayEntry> overlays_;
  OverlayId nextOverlayId_ = 1;
  bool overlaysDirty_ = false;
  std::vector<Entry> entries_;  // reused every frame
  Viewport viewport_;
  std::string screenshotPath_;
  ScreenshotDone screenshotDone_;
  int drawnLastFrame_ = 0;
};

}  // namespace engine
