/*
 * Checks that the play field's made content has no gaps before a game starts with it. Check does
 * the pure comparison on the tables it is given and reports the first gap as an error value.
 * Verify gathers the real tables, runs Check on them and turns a failure into a warning and a
 * request to quit.
 */
#include "scenes/FieldContentCheck.h"

#include <string>

#include "engine/core/Diagnostics.h"
#include "scenes/BallTemplates.h"
#include "scenes/BrickTemplates.h"
#include "scenes/TouchZoneTemplate.h"

namespace salvo {

namespace {

// The kinds that must have a look. A kind missing from these lists is not checked, so a new one
// belongs here and in the matching Name switch.
constexpr EBall kBalls[] = {EBall::DEFAULT, EBall::BLACK, EBall::BOMB};
constexpr ECannon kCannons[] = {ECannon::DEFAULT, ECannon::BLACK, ECannon::BOMB};

const char* Name(EBall type) {
  switch (type) {
    case EBall::DEFAULT:
      return "DEFAULT";
    case EBall::BLACK:
      return "BLACK";
    case EBall::BOMB:
      return "BOMB";
  }
  // Reached only for a value outside the cases above, so an error text can still be built.
  return "?";
}

const char* Name(ECannon type) {
  switch (type) {
    case ECannon::DEFAULT:
      return "DEFAULT";
    case ECannon::BLACK:
      return "BLACK";
    case ECannon::BOMB:
      return "BOMB";
  }
  return "?";
}

// An entry without a sprite does not count, but the search goes on past it: a later entry of the
// same kind with a sprite still satisfies the check.
template <class Look, class Kind>
bool HasLook(const std::vector<Look>& looks, Kind type) {
  for (const Look& look : looks)
    if (look.type == type && look.sprite) return true;
  return false;
}

}  // namespace

// Stops at the first gap, in the order styles, balls, cannons, so one run names one problem even
// if there are several.
engine::Result<void> FieldContentCheck::Check(const std::vector<BrickStyleData>& brickStyles,
                                              const std::vector<BallData>& ballLooks,
                                              const std::vector<CannonData>& cannonLooks) {
  if (auto checked = BrickTemplates::CheckStyles(brickStyles); !checked.Ok()) return checked;
  for (EBall type : kBalls)
    if (!HasLook(ballLooks, type))
      return engine::Error{"ball template", "looks", std::string("no look for ") + Name(type)};
  for (ECannon type : kCannons)
    if (!HasLook(cannonLooks, type))
      return engine::Error{"touch zone template", "cannon looks",
                           std::string("no look for ") + Name(type)};
  return {};
}

bool FieldContentCheck::Verify(engine::Engine& engine, const BrickTemplates& bricks,
                               const Configs& configs) {
  engine::Result<void> checked =
      Check(bricks.Styles(), BallTemplates::BallLooks(engine.graphics, configs),
            TouchZoneTemplate::CannonLooks(engine.graphics));
  if (checked.Ok()) return true;
  engine::Diagnostics::Warn("salvo: content error: " + checked.Error().ToString());
  engine.Quit(1);
  return false;
}

}  // namespace salvo
