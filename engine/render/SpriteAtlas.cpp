#include "engine/render/SpriteAtlas.h"

#include <cstdio>

namespace engine {

SpriteAtlas::SpriteAtlas(std::string overrideDir) : overrideDir_(std::move(overrideDir)) {}
SpriteAtlas::~SpriteAtlas() = default;

void SpriteAtlas::Build() {
  if (built_) return;
  built_ = true;
  Generate();
  ApplyOverrides();
}

const Sprite* SpriteAtlas::GetSprite(std::string_view name) {
  Build();
  for (const auto& s : sprites_)
    if (s->name == name) return s.get();
  if (reportedMissing_.insert(std::string(name)).second)
    std::fprintf(stderr, "sprites: no sprite named \"%.*s\"\n", static_cast<int>(name.size()),
                 name.data());
  return nullptr;
}

std::vector<std::string> SpriteAtlas::Names() const {
  std::vector<std::string> names;
  for (const auto& s : sprites_)
    names.push_back(s->name);
  return names;
}

void SpriteAtlas::Generate() {}
void SpriteAtlas::ApplyOverrides() {}

}  // namespace engine
