#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class KeyValueStore;
}

namespace salvo {

// Lines that may be told only once the store holds what they tell of (a finished level): each
// waits until every change the store had when it was added is in the file, and they come out
// in the order added. The frames go on meanwhile, so a run is not paced by the disk. A store
// whose writes fail lets its lines out as they come, as waiting for it would.
class WrittenLines : public engine::Component {
 public:
  using Tell = std::function<void(const std::string& line)>;

  WrittenLines(engine::KeyValueStore& store, Tell tell);

  void Add(std::string line);
  // Tells every line whose changes are in the file by now.
  void TellWritten();
  // Waits for the store, then tells every line left.
  void TellAll();
  size_t Waiting() const { return _lines.size(); }

  void Update() override;
  void OnDestroy() override;

 private:
  struct Line {
    unsigned long long revision;
    std::string text;
  };

  engine::KeyValueStore& _store;
  Tell _tell;
  std::deque<Line> _lines;
};

}  // namespace salvo
