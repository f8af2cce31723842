#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/tween/TweenNode.h"

namespace engine::detail {

// A timeline: its items are placed by Prepare and played by Goto at their times.
struct SequenceNode : TweenNode {
  enum class Kind { Tween, Callback, Interval };
  enum class Place { End, WithLast, At };
  struct Item {
    Kind kind;
    Place place;
    float position = 0.0f;  // At: where; Interval: how long
    TweenNode* node = nullptr;
    std::function<void()> callback;
    float at = 0.0f;  // laid out by Prepare
    bool touched = false;
    bool completed = false;
    bool fired = false;
  };

  std::vector<Item> items;
  float last = 0.0f;
  bool lost = false;

  bool IsSequence() const override { return true; }
  bool Lost() const override { return lost || TweenNode::Lost(); }
  void Prepare() override;
  void Rewind() override;
  void Goto(float t) override;

 private:
  void Step(size_t i, float st, bool forward);
};

}  // namespace engine::detail
