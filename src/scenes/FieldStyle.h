#pragma once

#include <array>

#include "engine/core/Math.h"

namespace salvo {

// The look of the play field's pieces in one table: colours, proportions and draw orders of
// bricks, markers, obstacles and zones. Sizes are fractions of a brick cell (the block size) so
// the field follows the settings' block size.
struct FieldStyle {
  // The spawner settles every new brick at this scale after its scale-in, so templates are
  // drawn 1 / kBrickRestScale larger than the look they have at rest.
  static constexpr float kBrickRestScale = 0.7715f;
  // At rest a tile covers this much of its cell, leaving a thin dark seam between bricks.
  static constexpr float kBrickFill = 0.92f;
  // The collider covers the visible tile.
  static constexpr float kBrickColliderFill = 0.92f;
  // Number height and the warning frame's overhang, as fractions of the cell. A number wider
  // than kNumberMaxWidth of the cell (three digits and more) is drawn smaller to fit its tile.
  static constexpr float kNumberHeight = 0.56f;
  static constexpr float kNumberMaxWidth = 0.84f;
  // The dark rim around every number keeps it legible on the lightest bands, across the
  // markers of special bricks and under the hit flash.
  static constexpr unsigned kNumberRimColour = 0x140f2a;
  static constexpr float kNumberRimAlpha = 0.9f;
  static constexpr float kNumberRimWidth = 0.075f;
  static constexpr float kWarningFrameFill = 1.04f;

  // Body colours of the fifteen number bands, cool to hot, in band order (9 or less first,
  // 140 and more last). The style table is filled in the list order the bricks look up.
  static constexpr std::array<unsigned, 15> kBandColours{
      0x3fa7d6,  // ..9      sky blue
      0x3b8fd9,  // 10..19
      0x4f78e0,  // 20..29
      0x6a64e0,  // 30..39   indigo
      0x8a57d8,  // 40..49
      0xa94fc8,  // 50..59   violet
      0xc64bb0,  // 60..69
      0xdc4b93,  // 70..79   magenta
      0xea4f74,  // 80..89
      0xef5a57,  // 90..99   coral
      0xf06c3f,  // 100..109
      0xf2832f,  // 110..119 orange
      0xf39b26,  // 120..129
      0xf2b422,  // 130..139 amber
      0xf0cc2a,  // 140..    gold
  };
  // The flash brightens the body towards white by this much.
  static constexpr float kFlashWhiten = 0.55f;
  // Numbers are white on every band, on their dark rim.
  static constexpr unsigned kNumberLight = 0xffffff;

  static constexpr unsigned kWarningFrameColour = 0xff4d5e;
  static constexpr unsigned kMarkerColour = 0xffffff;
  static constexpr float kMarkerAlpha = 0.85f;
  static constexpr float kMarkerTrackAlpha = 0.28f;
  static constexpr unsigned kPulseColour = 0xfff1c4;

  static constexpr unsigned kObstacleColour = 0xc9d3e8;
  static constexpr unsigned kObstacleHubColour = 0x8a96b3;
  static constexpr unsigned kPhysicSpinnerColour = 0x7fd1b9;

  static constexpr unsigned kWarningZoneColour = 0xff4d5e;
  static constexpr float kWarningZoneAlpha = 0.10f;
  static constexpr unsigned kWallColour = 0x2b3148;

  // Draw orders: body, marker, number, frame; a blown-away brick draws at 1 above the others.
  static constexpr int kOrderZone = -5;
  static constexpr int kOrderBody = 0;
  static constexpr int kOrderMarker = 2;
  static constexpr int kOrderNumber = 3;
  static constexpr int kOrderFrame = 4;
  static constexpr int kOrderParticles = 6;
  static constexpr int kOrderObstacle = 1;

  // Particle bursts: a few specks on a hit, a wider burst on a break.
  static constexpr int kHitParticles = 6;
  static constexpr int kBreakParticles = 18;
  static constexpr float kHitLifetimeMin = 0.15f;
  static constexpr float kHitLifetimeMax = 0.3f;
  static constexpr float kBreakLifetimeMin = 0.3f;
  static constexpr float kBreakLifetimeMax = 0.6f;

  static constexpr engine::Color Colour(unsigned rgb, float alpha = 1.0f) {
    return engine::Color::Hex(rgb, alpha);
  }
};

}  // namespace salvo
