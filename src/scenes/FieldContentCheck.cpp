#include "scenes/FieldContentCheck.h"

#include <cstdio>
#include <string>

#include "scenes/BallTemplates.h"
#include "scenes/BrickTemplates.h"
#include "scenes/TouchZoneTemplate.h"

namespace salvo {

namespace {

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

template <class Look, class Kind>
bool HasLook(const std::vector<Look>& looks, Kind type) {
  for (const Look& look : looks)
    if (look.type == type && look.sprite) return true;
  return false;
}

}  // namespace

std::optional<ContentError> FieldContentCheck::Check(const std::vector<BrickStyleData>& brickStyles,
                                                     const std::vector<BallData>& ballLooks,
                                                     const std::vector<CannonData>& cannonLooks) {
  if (auto error = BrickTemplates::CheckStyles(brickStyles)) return error;
  for (EBall type : kBalls)
    if (!HasLook(ballLooks, type))
      return ContentError{"ball template", "looks", std::string("no look for ") + Name(type)};
  for (ECannon type : kCannons)
    if (!HasLook(cannonLooks, type))
      return ContentError{"touch zone template", "cannon looks",
                          std::string("no look for ") + Name(type)};
  return std::nullopt;
}

bool FieldContentCheck::Verify(engine::Engine& engine, const BrickTemplates& bricks,
                               const Configs& configs) {
  std::optional<ContentError> error =
      Check(bricks.Styles(), BallTemplates::BallLooks(engine.graphics, configs),
            TouchZoneTemplate::CannonLooks(engine.graphics));
  if (!error) return true;
  std::fprintf(stderr, "salvo: content error: %s\n", error->ToString().c_str());
  engine.Quit(1);
  return false;
}

}  // namespace salvo
